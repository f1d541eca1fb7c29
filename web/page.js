// The page around the game: the loading bar, the picture's size, full screen, and what the page
// shows when the game ends. zandrel.js (made by emcc) starts the game with the Module set here.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const picture = document.getElementById('picture');
  const canvas = document.getElementById('canvas');
  const controls = document.getElementById('controls');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const ended = document.getElementById('ended');
  const fullscreenButton = document.getElementById('fullscreen');

  // The 640x480 picture as large as fits, its aspect kept: a whole number of device pixels per
  // game pixel wherever at least one fits, so that every game pixel is equally sharp.
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const fullscreen = document.fullscreenElement === stage;
    const width = stage.clientWidth;
    const height = stage.clientHeight - (fullscreen ? 0 : controls.offsetHeight);
    const scale = Math.min(width / 640, height / 480) * ratio;
    const devicePixels = scale >= 1 ? Math.floor(scale) : scale;
    picture.style.width = (640 * devicePixels) / ratio + 'px';
    picture.style.height = (480 * devicePixels) / ratio + 'px';
  }
  window.addEventListener('resize', fitPicture);
  document.addEventListener('fullscreenchange', fitPicture);
  fitPicture();

  // Keys go to the game (platform/web/host.js); a button that kept the focus would take Space
  // and Enter for itself.
  function giveFocusBack(event) {
    event.currentTarget.blur();
    canvas.focus();
  }

  async function toggleFullscreen() {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
        return;
      }
      await stage.requestFullscreen({ navigationUI: 'hide' });
      // Escape belongs to the game; with the keyboard locked the browser leaves full screen on a
      // long press of Escape instead.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']);
    } catch (error) {
      console.warn('Full screen:', error);
    }
  }
  if (document.fullscreenEnabled) {
    fullscreenButton.addEventListener('click', (event) => {
      giveFocusBack(event);
      toggleFullscreen();
    });
    // Alt+Enter as in the desktop game. Browsers allow full screen only inside the key's own
    // event handler, so the page switches here and the game leaves the key alone.
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.altKey && !event.repeat) toggleFullscreen();
    }, true);
  } else {
    fullscreenButton.hidden = true;
  }

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  function showLoading(text, fraction) {
    loadingText.textContent = text;
    loadingBar.style.width = Math.round(100 * Math.min(1, fraction)) + '%';
  }

  function showEnded(text) {
    loading.hidden = true;
    document.getElementById('ended-text').textContent = text;
    ended.hidden = false;
    if (document.fullscreenElement) document.exitFullscreen();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // The program file with a progress bar. Compressed transfers do not tell the unpacked size:
  // then the bar only creeps on.
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = response.headers.get('Content-Encoding')
      ? 0 : Number(response.headers.get('Content-Length')) || 0;
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      showLoading(pageText('loadingMegabytes', { megabytes: received / 1048576 }),
        total ? received / total : 1 - Math.exp(-received / 2097152));
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  window.Module = {
    canvas: canvas,
    instantiateWasm(imports, receiveInstance) {
      download('zandrel.wasm')
        .then((bytes) => {
          showLoading(pageText('starting'), 1);
          return WebAssembly.instantiate(bytes, imports);
        })
        .then((result) => receiveInstance(result.instance, result.module))
        .catch((error) => showEnded(pageText('couldNotStart', { reason: error.message })));
      return {};
    },
    // The game has shown its first picture and waits for the browser.
    postRun: [() => {
      loading.hidden = true;
      canvas.focus();
    }],
    onAbort: (what) => showEnded(pageText('stopped', { reason: what })),
    onGameEnded: () => showEnded(pageText('ended')),
  };
})();
