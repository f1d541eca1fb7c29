// The browser's side of platform/web/WebHost.cpp, linked into zandrel.js (emcc --js-library).
//
// Rests and frame waits suspend the game with Asyncify and hand the browser its thread; `wake`
// resumes whichever is in progress. The game's files live in a folder kept in IndexedDB by
// Emscripten's IDBFS: loaded before the game starts, and every replaced file written straight
// into the database. When the page goes away (closed, reloaded, left) the game is woken once
// more with its quit request set, runs its normal way out — which saves the player's name — and
// from then on never waits again, so all of that happens before the page is gone.
mergeInto(LibraryManager.library, {
  // SDL's Web Audio code calls autoResumeAudioContext and dynCall, which emscripten's own SDL
  // port would have brought in.
  $ZandrelHost__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  $ZandrelHost__postset: 'ZandrelHost.install();',
  $ZandrelHost: {
    // Keep in step with storageFolder() in platform/web/WebHost.cpp.
    folder: '/zandrel',
    wake: null,
    closing: false,

    install: function() {
      // Programs run by Node (the whole-game replay) have no page around them.
      if (typeof window == 'undefined') return;
      addOnPreRun(ZandrelHost.loadFiles);
      // beforeunload comes first and leaves the most time to store the files; pagehide is the
      // one event every browser sends, also when the page goes into its cache.
      window.addEventListener('beforeunload', ZandrelHost.close);
      window.addEventListener('pagehide', ZandrelHost.close);
      // Back from the browser's page cache, the game has already ended: start it afresh.
      window.addEventListener('pageshow', function(event) {
        if (event.persisted) location.reload();
      });
    },

    loadFiles: function() {
      FS.mkdir(ZandrelHost.folder);
      // Without IndexedDB (switched off, some private windows) the files last as long as the
      // page. Merely asking can throw where storage is forbidden.
      try {
        if (!window.indexedDB) return;
      } catch (error) {
        return;
      }
      FS.mount(IDBFS, {}, ZandrelHost.folder);
      addRunDependency('zandrel-files');
      FS.syncfs(true, function(error) {
        if (error) err('Zandrel: the saved files cannot be loaded: ' + error);
        removeRunDependency('zandrel-files');
      });
    },

    close: function() {
      if (ZandrelHost.closing) return;
      ZandrelHost.closing = true;
      // Still loading, or already ended: there is no game to wake.
      if (!runtimeInitialized || !ZandrelHost.wake) return;
      Module['_zandrel_page_closing']();
      ZandrelHost.wake();
    },

    // Suspends the game until `arm(resume)` calls resume, or until the page closes.
    suspend: function(arm) {
      // While rewinding, the game comes back through here for the value it was woken with.
      if (ZandrelHost.closing && Asyncify.state == Asyncify.State.Normal) return 0;
      return Asyncify.handleSleep(function(wakeUp) {
        var cancel = arm(function(value) {
          ZandrelHost.wake = null;
          wakeUp(value);
        });
        ZandrelHost.wake = function() {
          cancel();
          ZandrelHost.wake = null;
          wakeUp(0);
        };
      });
    },
  },

  zandrel_host_rest__deps: ['$ZandrelHost'],
  zandrel_host_rest: function(milliseconds) {
    ZandrelHost.suspend(function(resume) {
      var timer = setTimeout(resume, milliseconds);
      return function() { clearTimeout(timer); };
    });
  },

  // The time of the browser's next animation frame, in milliseconds; 0 when the page closes.
  zandrel_host_next_animation_frame__deps: ['$ZandrelHost'],
  zandrel_host_next_animation_frame: function() {
    return ZandrelHost.suspend(function(resume) {
      var request = requestAnimationFrame(resume);
      return function() { cancelAnimationFrame(request); };
    });
  },

  zandrel_host_closing__deps: ['$ZandrelHost'],
  zandrel_host_closing: function() {
    return ZandrelHost.closing;
  },

  zandrel_host_file_replaced__deps: ['$ZandrelHost'],
  zandrel_host_file_replaced: function(path) {
    path = UTF8ToString(path);
    var db = IDBFS.dbs[ZandrelHost.folder];
    if (!db) return;
    // The folders between the kept one and the file (recordings/) are entries of their own,
    // which the next load needs before it can put the file back.
    var paths = [path];
    for (var folder = path.substring(0, path.lastIndexOf('/'));
         folder.length > ZandrelHost.folder.length;
         folder = folder.substring(0, folder.lastIndexOf('/'))) {
      paths.unshift(folder);
    }
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    paths.forEach(function(each) {
      IDBFS.loadLocalEntry(each, function(error, entry) {
        if (error) return;
        IDBFS.storeRemoteEntry(store, each, entry, function(error) {
          if (error) err('Zandrel: ' + each + ' could not be stored: ' + error);
        });
      });
    });
    // Committed at once rather than when this task ends: a closing page may not get that far.
    if (transaction.commit) transaction.commit();
  },

  zandrel_host_file_removed__deps: ['$ZandrelHost'],
  zandrel_host_file_removed: function(path) {
    path = UTF8ToString(path);
    var db = IDBFS.dbs[ZandrelHost.folder];
    if (!db) return;
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    IDBFS.removeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, function(error) {
      if (error) err('Zandrel: ' + path + ' could not be deleted: ' + error);
    });
    if (transaction.commit) transaction.commit();
  },

  zandrel_host_window_closed: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
