// Sharing a round where people talk: through the browser's own share sheet (the Web Share
// API), with the round's clip as a file where the browser takes one, otherwise its link; where
// the browser has no share sheet, the link is copied for pasting.
'use strict';

const sharing = (function () {
  // What became of it: 'shared', 'cancelled' (the sheet closed), 'copied' or 'failed'.
  async function share({ title, url, file }) {
    if (navigator.share) {
      const data = { title, url };
      if (file && navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      try {
        await navigator.share(data);
        return 'shared';
      } catch (error) {
        if (error.name === 'AbortError') return 'cancelled';
        // a sheet that refuses what it was given: the link is copied instead
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      return 'copied';
    } catch (error) {
      return 'failed';
    }
  }

  // A link to a round's page that shares it when clicked, and says so in its tooltip for a
  // moment when the link was copied.
  function shareLink(url, title, file = () => null) {
    const link = document.createElement('a');
    link.href = url;
    link.className = 'share';
    link.textContent = pageText('share');
    link.title = title;
    link.addEventListener('click', async (event) => {
      event.preventDefault();
      const done = await share({ title, url, file: file() });
      if (done === 'copied' || done === 'failed') {
        link.textContent = pageText(done === 'copied' ? 'linkCopied' : 'shareFailed');
        setTimeout(() => { link.textContent = pageText('share'); }, 2000);
      }
    });
    return link;
  }

  return { share, shareLink };
})();
