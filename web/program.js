// Starts compiling the program at once on a visit that the service worker (sw.js) serves from
// the files it keeps: the page reads zandrel.wasm from its build's cache itself, in half the
// time the worker takes to hand it over, and the compiler has it while the rest of the page
// loads. page.js takes the compiled program from window.keptProgram; it is null where nothing
// is kept (the first visit, a page opened from the disk, a browser without service workers)
// and where reading or compiling the kept copy fails, and then page.js fetches the program.
'use strict';

window.keptProgram = (function () {
  const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
  if (!worker || !window.caches || typeof WebAssembly.compileStreaming !== 'function') return null;
  // The worker says which cache this page's files came from: while a new build takes over,
  // the one before it is kept too.
  const cacheName = new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('cache', [channel.port2]);
    // A worker that does not answer leaves the program to the ordinary way.
    setTimeout(() => resolve(null), 1000);
  });
  return cacheName
    .then((name) => name && caches.match(new URL('zandrel.wasm', location.href).href, { cacheName: name }))
    .then((response) => (response ? WebAssembly.compileStreaming(response) : null))
    .catch(() => null);
})();
