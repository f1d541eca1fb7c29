// The page's first script starts the two slow parts of the game's start at once, while the rest
// of the page loads: compiling the program and reading the saved files.
'use strict';

// On a visit that the service worker (sw.js) serves from the files it keeps, the page reads
// zandrel.wasm from its build's cache itself, in half the time the worker takes to hand it over,
// and the compiler has it while the rest of the page loads. page.js takes the compiled program
// from window.keptProgram; it is null where nothing is kept (the first visit, a page opened from
// the disk, a browser without service workers) and where reading or compiling the kept copy
// fails, and then page.js fetches the program.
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

// The saved files, as Emscripten's IDBFS keeps them for platform/web/host.js (the database is
// named after the game's folder, one entry per file and folder, keyed by its path): a promise of
// [path, entry] pairs in the order of their paths, none where nothing has been saved yet. It comes to null where the
// database cannot be read; host.js then loads the files its own way, which tells what failed.
window.keptFiles = (function () {
  let opening;
  try {
    opening = indexedDB.open('/zandrel');
  } catch (error) {
    return null;
  }
  return new Promise((resolve) => {
    let none = false;
    // No database yet: none is made here (IDBFS makes it as it wants it).
    opening.onupgradeneeded = (event) => {
      none = event.oldVersion === 0;
      opening.transaction.abort();
    };
    opening.onerror = (event) => {
      event.preventDefault();
      resolve(none ? [] : null);
    };
    opening.onsuccess = () => {
      const db = opening.result;
      try {
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          resolve([]);
          return;
        }
        const transaction = db.transaction('FILE_DATA', 'readonly');
        const store = transaction.objectStore('FILE_DATA');
        const paths = store.getAllKeys();
        const entries = store.getAll();
        transaction.oncomplete = () => resolve(paths.result.map((path, i) => [path, entries.result[i]]));
        transaction.onabort = () => resolve(null);
        // The page keeps no connection that could hold up IDBFS's own.
        db.close();
      } catch (error) {
        db.close();
        resolve(null);
      }
    };
  });
})();
