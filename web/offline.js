// Lets the browser keep the page's files (sw.js, the service worker), so that the next visit
// starts at once and plays without the network. Registered once the game has started (the
// loading bar is gone): by then the browser holds the files it has just loaded, and keeping
// them costs no second download. A page that could not start (its message in place of the
// picture, which hides the loading bar too) keeps nothing: its files may be what failed.
// Browsers without service workers, and pages opened from the disk, play as ever.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  const loading = document.getElementById('loading');
  const ended = document.getElementById('ended');
  function register() {
    if (!ended.hidden) return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('Zandrel offline:', error));
  }
  if (loading.hidden) {
    register();
    return;
  }
  new MutationObserver((changes, observer) => {
    if (!loading.hidden) return;
    observer.disconnect();
    register();
  }).observe(loading, { attributes: true, attributeFilter: ['hidden'] });
})();
