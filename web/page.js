// The page around the game: loading the program, the picture's size, full screen, the keys of
// the page's own controls, and what the page shows when the game ends, stops on an error or
// cannot keep its files. zandrel.js (made by emcc) starts the game with the Module set here.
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
  const endedText = document.getElementById('ended-text');
  const endedButton = document.getElementById('again');
  const playButton = document.getElementById('play-game');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  const online = document.getElementById('online');

  // The 640x480 picture as large as fits, its aspect kept: a whole number of device pixels per
  // game pixel wherever at least one fits, so that every game pixel is equally sharp, unless the
  // player chose in the game's options to fill the room.
  let fillRoom = false;
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const fullscreen = document.fullscreenElement === stage;
    const besidePicture = fullscreen || online.hidden ? 0 : online.offsetWidth + 16;
    const width = stage.clientWidth - besidePicture;
    const height = stage.clientHeight - (fullscreen ? 0 : controls.offsetHeight);
    const scale = Math.min(width / 640, height / 480) * ratio;
    const devicePixels = scale >= 1 && !fillRoom ? Math.floor(scale) : scale;
    picture.style.width = (640 * devicePixels) / ratio + 'px';
    picture.style.height = (480 * devicePixels) / ratio + 'px';
  }
  window.addEventListener('resize', fitPicture);
  document.addEventListener('fullscreenchange', fitPicture);
  fitPicture();

  // The game (SDL) listens for keys on the whole window and keeps from the browser those it
  // would act on itself. While one of the page's own controls has the focus, its keys are the
  // control's: they never reach the game, and Enter or Space press the button. Tab is always the
  // browser's, so that the controls can be reached from the picture.
  function keyForThePage(event) {
    const focused = document.activeElement;
    return event.key === 'Tab' || (focused !== null && focused.matches('button, a'));
  }
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, (event) => {
      if (keyForThePage(event)) event.stopImmediatePropagation();
    }, true);
  }

  // After the full screen button, keys go to the game again.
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
      if (event.key !== 'Enter' || !event.altKey) return;
      event.preventDefault(); // nor does a focused button take it as a press
      if (!event.repeat) toggleFullscreen();
    }, true);
  } else {
    fullscreenButton.hidden = true;
  }

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Name entry takes text from a field of its own, unseen, while the game asks for text
  // (platform/web/host.js): a phone shows its keyboard for it and an input method composes into
  // it, and what they type goes to the game as typed characters (Backspace and Enter too). A
  // hardware keyboard's keys reach the game through SDL as ever, which keeps their text from the
  // field, so nothing is typed twice.
  const textEntry = document.getElementById('text-entry');
  let takingText = false;
  function typeText(text) {
    if (takingText && window.Module && Module.typeText) Module.typeText(text);
  }
  textEntry.addEventListener('beforeinput', (event) => {
    switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText':
        if (event.data) typeText(event.data);
        break;
      case 'deleteContentBackward':
        typeText('\b');
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        typeText('\r');
        break;
      default:
        return; // a composition: its text comes when it ends
    }
    event.preventDefault();
  });
  textEntry.addEventListener('compositionend', (event) => {
    if (event.data) typeText(event.data);
    textEntry.value = '';
  });
  // What a browser put into the field all the same (one that lets no beforeinput be cancelled).
  textEntry.addEventListener('input', (event) => {
    if (event.isComposing || textEntry.value === '') return;
    typeText(textEntry.value);
    textEntry.value = '';
  });
  function takeText(on) {
    takingText = on;
    textEntry.value = '';
    if (on) textEntry.focus({ preventScroll: true });
    else if (document.activeElement === textEntry) canvas.focus();
  }

  function showLoading(text, fraction) {
    loadingText.textContent = text;
    loadingBar.style.width = Math.round(100 * Math.min(1, fraction)) + '%';
  }

  // The game is over, one way or another: a message in place of the picture, with one button
  // that takes the focus (the overlay is an alert, so screen readers say it at once).
  // A recording that has been watched offers the game itself beside watching it again.
  let over = false;
  function showOver(text, buttonText, offerGame = false) {
    over = true;
    loading.hidden = true;
    endedText.textContent = text;
    endedButton.textContent = buttonText;
    playButton.hidden = !offerGame;
    ended.hidden = false;
    endedButton.focus();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  endedButton.addEventListener('click', () => location.reload());
  playButton.addEventListener('click', () => location.assign(location.pathname));

  // The first failure says what went wrong; what follows from it does not replace it.
  function showFailure(text) {
    if (!over) showOver(text, pageText('reload'));
  }
  function describe(error) {
    return (error && error.message) || String(error);
  }
  window.addEventListener('error', (event) => showFailure(pageText('stopped', { reason: describe(event.error || event.message) })));
  window.addEventListener('unhandledrejection', (event) => showFailure(pageText('stopped', { reason: describe(event.reason) })));

  // A line about the game's files under the picture, named by its key in texts.js.
  function showNotice(key) {
    notice.textContent = pageText(key);
    fitPicture();
  }

  // The program, compiled while it arrives where the server says it is WebAssembly, else once it
  // is all there, with a progress bar. Compressed transfers do not tell the unpacked size: then
  // the bar only creeps on. The copy the browser keeps (offline.js) has been compiling since the
  // page began (program.js), or where that failed goes to the compiler as it is.
  async function instantiateProgram(url, imports) {
    const kept = await window.keptProgram;
    if (kept) return { module: kept, instance: await WebAssembly.instantiate(kept, imports) };
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const streams = typeof WebAssembly.instantiateStreaming === 'function' && response.body &&
      /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
    const served = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (streams && served) return WebAssembly.instantiateStreaming(response, imports);
    const total = response.headers.get('Content-Encoding')
      ? 0 : Number(response.headers.get('Content-Length')) || 0;
    if (!streams) return WebAssembly.instantiate(await arrived(response.body, total, true), imports);
    const [counted, compiled] = response.body.tee();
    const compiling = WebAssembly.instantiateStreaming(
      new Response(compiled, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    await arrived(counted, total, false);
    return compiling;
  }

  // Reads a download to its end, showing how much has come; its bytes where asked to keep them.
  async function arrived(body, total, keep) {
    const parts = [];
    let received = 0;
    if (body) {
      const reader = body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (keep) parts.push(value);
        received += value.length;
        showLoading(pageText('loadingMegabytes', { megabytes: received / 1048576 }),
          total ? received / total : 1 - Math.exp(-received / 2097152));
      }
    }
    showLoading(pageText('starting'), 1);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // What the game writes on its error output. A game that stops on an error says why there:
  // right after its window closed (in the same task), or, when it never got as far as waiting
  // for its first frame, before.
  const errorOutput = [];
  function gameEnded(hadStarted) {
    const linesBefore = errorOutput.length;
    const whileStarting = !hadStarted;
    setTimeout(() => {
      const why = errorOutput.slice(whileStarting ? 0 : linesBefore).join('\n');
      if (whileStarting) showFailure(why || pageText('couldNotStart'));
      else if (why) showFailure(why);
      else if (!over && watching) {
        showOver(pageText('recordingEnded'), pageText('watchAgain'), true);
        offerWatchedRound();
      }
      else if (!over) showOver(pageText('ended'), pageText('playAgain'));
    });
  }

  // ?play=ADDRESS: the page shows that recorded round instead of the game. The address is
  // relative to the page, so the recording comes from the page's own site. ?watch=NAME: one of
  // the rounds kept in this browser (the Recordings list), by its file name.
  const query = new URLSearchParams(location.search);
  const watchAddress = query.get('play');
  const keptRound = query.get('watch');
  const watching = watchAddress !== null || keptRound !== null;
  // While a recording plays, the line under the picture names the keys that steer it.
  if (watching) controls.querySelector('p').textContent = pageText('watchControls');
  function fetchRecording(address) {
    let url = null;
    try {
      if (!/^\s*([a-z][a-z\d+.-]*:|[\\/]{2})/i.test(address)) url = new URL(address, location.href);
    } catch (error) {
      // not an address at all
    }
    if (url === null || url.origin !== location.origin) {
      return Promise.reject(new Error(pageText('recordingNotHere')));
    }
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(address + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    });
  }

  window.Module = {
    canvas: canvas,
    instantiateWasm(imports, receiveInstance) {
      instantiateProgram('zandrel.wasm', imports)
        .then((result) => receiveInstance(result.instance, result.module))
        .catch((error) => showFailure(pageText('couldNotLoad', { reason: describe(error) })));
      return {};
    },
    // The game has shown its first picture and waits for the browser.
    postRun: [() => {
      loading.hidden = true;
      canvas.focus();
    }],
    printErr(text) {
      console.error(text);
      errorOutput.push(text);
    },
    onAbort: (what) => showFailure(pageText('stopped', { reason: what })),
    onNotice: showNotice,
    onGameEnded: gameEnded,
    onRoundKept: (bytes) => onlineTable.roundKept(bytes),
    // The player's choices in the game's options (platform/web/host.js).
    onTextEntry: takeText,
    onScalingChoice(fill) {
      fillRoom = fill;
      fitPicture();
    },
    onFullscreenChoice(fullscreen) {
      if (fullscreen !== !!document.fullscreenElement) toggleFullscreen();
    },
    // The game's way to the online table (platform/web/host.js).
    onlineTableFound: () => onlineTable.found(),
    askTicket: (daily) => onlineTable.askTicket(daily),
    askStanding: (name) => onlineTable.askStanding(name),
  };
  if (keptRound !== null) {
    // Where platform/web/host.js keeps the game's files, loaded before the game starts; the
    // name is one of its recordings' (a time), never a path.
    if (/^[\w-]+\.zrec$/.test(keptRound)) Module.arguments = ['--play', '/zandrel/recordings/' + keptRound];
    else showFailure(pageText('recordingNotHere'));
  } else if (watching) {
    // platform/web/host.js writes the bytes where --play finds them before the game starts.
    Module.recordingToPlay = fetchRecording(watchAddress);
    Module.recordingToPlay.catch((error) => showFailure(pageText('recordingDidNotArrive', { reason: describe(error) })));
    Module.arguments = ['--play', '/recording.zrec'];
  } else {
    onlineTable.start(fitPicture);
  }

  // A watched round's end offers its recording to save, its clip where the browser makes one,
  // and sharing it: the clip as a file where the browser's share sheet takes one, otherwise
  // the link of the entry's page on the online table (a recording of the service's table) or
  // of this page.
  async function offerWatchedRound() {
    let bytes = null;
    try {
      bytes = keptRound !== null
        ? (Module.keptRecordings().find((kept) => kept.name === keptRound) || {}).bytes
        : new Uint8Array(await Module.recordingToPlay);
    } catch (error) {
      return; // the round did not arrive, and the page said so
    }
    if (!bytes) return;
    const buttons = ended.querySelector('.buttons');
    const name = (keptRound || watchAddress.split('/').filter(Boolean).pop() || 'round')
      .replace(/\.zrec$/, '') || 'round';
    const save = document.createElement('a');
    save.className = 'save';
    save.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    save.download = name + '.zrec';
    save.textContent = pageText('save');
    buttons.append(save);
    const { name: player, score } = recordingSummary(bytes);
    const title = pageText('shareTitle', { name: player, score: String(score) });
    let clip = null;
    let shareLink = null;
    const offerShare = (url) => {
      if (shareLink) return;
      shareLink = sharing.shareLink(url, title, () => clip);
      buttons.append(shareLink);
    };
    await clips.offer(bytes, name + '.webm', (video) => buttons.insertBefore(video, save.nextSibling),
      (made) => {
        clip = made;
        offerShare(location.href);
      });
    if (watchAddress !== null) offerShare(entryPage(watchAddress) || location.href);
  }

  // The online table's page of the entry whose recording the address names
  // (api/v1/rounds/ID/recording, on this site), or null.
  function entryPage(address) {
    const url = new URL(address, location.href);
    const parts = /^(.*\/)api\/v1\/rounds\/(\d+)\/recording$/.exec(url.pathname);
    return parts && url.origin === location.origin ? new URL(parts[1] + 'r/' + parts[2], location.href).href : null;
  }

  // A kept recording's player and score, as its file tells them (docs/recording-format.md): the
  // RND1 section ends with the name in Windows-1252, the SUMM section begins with the score.
  function recordingSummary(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const summary = { name: '', score: 0 };
    for (let at = 12; at + 8 <= bytes.length;) {
      const tag = String.fromCharCode(...bytes.subarray(at, at + 4));
      const length = view.getUint32(at + 4, true);
      const content = bytes.subarray(at + 8, Math.min(bytes.length, at + 8 + length));
      if (tag === 'RND1' && content.length >= 16) summary.name = new TextDecoder('windows-1252').decode(content.subarray(16));
      if (tag === 'SUMM' && content.length >= 4) summary.score = view.getInt32(at + 8, true);
      at += 8 + length;
    }
    return summary;
  }

  // When a round ended, from its file's name ("2026-12-15_19-30-05.zrec", in UTC), in the
  // page's language and the player's time zone.
  function recordingDate(name) {
    const parts = /^(\d{4})-(\d\d)-(\d\d)_(\d\d)-(\d\d)-(\d\d)/.exec(name);
    if (!parts) return name;
    const [year, month, day, hour, minute, second] = parts.slice(1).map(Number);
    return new Date(Date.UTC(year, month - 1, day, hour, minute, second))
      .toLocaleString(document.documentElement.lang, { dateStyle: 'medium', timeStyle: 'short' });
  }

  // The rounds kept in this browser, newest first: when, whose and how many points, a link that
  // watches the round in this page and one that saves its recording. Listed afresh every time
  // the list opens, since every round that ends adds one.
  const recordingsButton = document.getElementById('recordings-button');
  const recordingsList = document.getElementById('recordings');
  let recordingLinks = [];
  function listRecordings() {
    for (const link of recordingLinks) URL.revokeObjectURL(link);
    recordingLinks = [];
    const kept = Module.keptRecordings ? Module.keptRecordings() : [];
    const items = kept.map(({ name, bytes }) => {
      const { name: player, score } = recordingSummary(bytes);
      const label = document.createElement('span');
      label.textContent = pageText('recordingEntry', { date: recordingDate(name), name: player, score: String(score) });
      const watch = document.createElement('a');
      watch.href = '?watch=' + encodeURIComponent(name);
      watch.textContent = pageText('watch');
      const save = document.createElement('a');
      save.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      save.download = name;
      save.textContent = pageText('save');
      recordingLinks.push(save.href);
      const item = document.createElement('li');
      item.append(label, watch, save);
      clips.offer(bytes, name.replace(/\.zrec$/, '.webm'), (video) => item.append(video));
      return item;
    });
    if (items.length === 0) {
      const item = document.createElement('li');
      item.textContent = pageText('noRecordings');
      items.push(item);
    }
    recordingsList.replaceChildren(...items);
  }
  recordingsButton.addEventListener('click', () => {
    const opening = recordingsList.hidden;
    if (opening) listRecordings();
    recordingsList.hidden = !opening;
    recordingsButton.setAttribute('aria-expanded', String(opening));
    fitPicture();
  });

  // The program itself. A file that does not arrive is told on the page, instead of "Loading".
  const program = document.createElement('script');
  program.src = 'zandrel.js';
  program.async = true;
  program.addEventListener('error', () => showFailure(pageText('didNotArrive', { file: 'zandrel.js' })));
  document.body.appendChild(program);
})();
