// The browser's side of platform/web/WebHost.cpp, linked into zandrel.js (emcc --js-library).
//
// Rests and frame waits suspend the game with Asyncify and hand the browser its thread; `wake`
// resumes whichever is in progress. The game's files live in a folder kept in IndexedDB by
// Emscripten's IDBFS: loaded before the game starts, and every replaced or deleted file written
// into the database. Where IndexedDB is missing or the files cannot be loaded, the game runs
// with files that last as long as the page and never writes into the database, so a stored table
// it could not read is never replaced; a write that fails is told once on the page and the game
// goes on. When the page goes away (closed, reloaded, left) the game is woken once more with its
// quit request set, runs its normal way out — which saves the player's name — and from then on
// never waits again, so all of that happens before the page is gone.
mergeInto(LibraryManager.library, {
  // SDL's Web Audio code calls autoResumeAudioContext and dynCall, which emscripten's own SDL
  // port would have brought in.
  $ZandrelHost__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  $ZandrelHost__postset: 'ZandrelHost.install();',
  $ZandrelHost: {
    // Keep in step with storageFolder() in platform/web/WebHost.cpp and the database that
    // web/program.js reads early.
    folder: '/zandrel',
    wake: null,
    closing: false,
    // The latest ticket asked for: {number, state (0 waiting, 1 arrived, 2 failed), text, seed,
    // failure}.
    ticket: null,
    // The latest question whether a name has played today's round: {number, state (0 waiting,
    // 1 played, 2 not played, 3 failed), score, rank, entries}.
    standing: null,

    install: function() {
      // Programs run by Node (the whole-game replay) have no page around them.
      if (typeof window == 'undefined') return;
      // The database of the saved files is opened while the program compiles; the files are
      // read into the file system once the program's memory is there (before it, the file
      // system cannot take them).
      ZandrelHost.openDatabase();
      Module['typeText'] = ZandrelHost.typeText;
      addOnPreRun(ZandrelHost.loadFiles);
      addOnPreRun(ZandrelHost.loadRecording);
      Module['keptRecordings'] = ZandrelHost.keptRecordings;
      // When the program's start returns, the game is either suspended (Asyncify holds its
      // stack meanwhile) or it has ended already: then it could not start.
      addOnPostRun(function() {
        if (!Asyncify.currData && !ZandrelHost.closing) ZandrelHost.ended();
      });
      // beforeunload comes first and leaves the most time to store the files; pagehide is the
      // one event every browser sends, also when the page goes into its cache.
      window.addEventListener('beforeunload', ZandrelHost.close);
      window.addEventListener('pagehide', ZandrelHost.close);
      // Back from the browser's page cache, the game has already ended: start it afresh.
      window.addEventListener('pageshow', function(event) {
        if (event.persisted) location.reload();
      });
    },

    // Text the page's own field took while the game takes text (web/page.js): UTF-8 bytes the
    // game has not taken yet, Backspace as 8 and Enter as 13.
    typedText: [],
    typeText: function(text) {
      var bytes = new TextEncoder().encode(text);
      for (var i = 0; i < bytes.length; ++i) ZandrelHost.typedText.push(bytes[i]);
    },

    // Whether replaced files are written into IndexedDB: only once they were loaded from it.
    keepingFiles: false,
    toldWriteFailure: false,

    indexedDBAvailable: function() {
      // Merely asking can throw where storage is forbidden.
      try {
        return !!window.indexedDB;
      } catch (error) {
        return false;
      }
    },

    // Settled once the early opening of the database has ended, well or not (loading the
    // files then opens it itself and says what failed).
    databaseOpening: null,
    openDatabase: function() {
      if (!ZandrelHost.indexedDBAvailable()) return;
      ZandrelHost.databaseOpening = new Promise(function(settled) {
        IDBFS.getDB(ZandrelHost.folder, function() { settled(); });
      });
    },

    loadFiles: function() {
      FS.mkdir(ZandrelHost.folder);
      if (!ZandrelHost.indexedDBAvailable()) {
        ZandrelHost.tell('filesNotKept', 'IndexedDB is not available');
        return;
      }
      FS.mount(IDBFS, {}, ZandrelHost.folder);
      addRunDependency('zandrel-files');
      // The page's first script (web/program.js) has read them while the program compiled;
      // where it could not, IDBFS reads them now.
      Promise.resolve(window['keptFiles']).then(function(files) {
        if (files && ZandrelHost.putFiles(files)) {
          ZandrelHost.keepingFiles = true;
          removeRunDependency('zandrel-files');
          return;
        }
        (ZandrelHost.databaseOpening || Promise.resolve()).then(function() {
          FS.syncfs(true, function(error) {
            if (error) {
              ZandrelHost.tell('filesNotLoaded', 'the saved files could not be loaded: ' + ZandrelHost.reason(error));
            } else {
              ZandrelHost.keepingFiles = true;
            }
            removeRunDependency('zandrel-files');
          });
        });
      });
    },

    // Puts the files read from IndexedDB ([path, entry] pairs, in the order of their paths, so
    // folders before what they hold) into the file system as IDBFS's own load does. False where
    // IDBFS's internals are not those this was written for or an entry cannot be put: IDBFS's
    // load then puts right what is there.
    putFiles: function(files) {
      if (typeof IDBFS.storeLocalEntry != 'function') return false;
      var failed = false;
      files.forEach(function(file) {
        if (!failed) IDBFS.storeLocalEntry(file[0], file[1], function(error) { failed = !!error; });
      });
      return !failed;
    },

    // Where the page has a recording to watch (its address's ?play=), the bytes it fetched,
    // written where the command line it gave the game (--play) names them, before the game
    // starts. A recording that does not arrive keeps the game from starting; the page says why.
    recordingPath: '/recording.zrec',
    loadRecording: function() {
      var arriving = Module['recordingToPlay'];
      if (!arriving) return;
      addRunDependency('zandrel-recording');
      arriving.then(function(bytes) {
        FS.writeFile(ZandrelHost.recordingPath, new Uint8Array(bytes));
        removeRunDependency('zandrel-recording');
      }, function() {});
    },

    // The recordings in the game's files folder, newest first (their names are their times):
    // [{name, bytes}].
    keptRecordings: function() {
      var folder = ZandrelHost.folder + '/recordings';
      if (!FS.analyzePath(folder).exists) return [];
      return FS.readdir(folder)
        .filter(function(name) { return /\.zrec$/.test(name); })
        .sort().reverse()
        .map(function(name) { return { name: name, bytes: FS.readFile(folder + '/' + name) }; });
    },

    // A round that reached its end was kept as a recording: the page may offer it to the
    // online table.
    roundKept: function(path) {
      if (!/\/recordings\/[^\/]+\.zrec$/.test(path) || !Module['onRoundKept']) return;
      Module['onRoundKept'](FS.readFile(path));
    },

    // A file of the game was replaced or deleted: so it is in IndexedDB too, when the files
    // came from there.
    fileChanged: function(path) {
      if (!ZandrelHost.keepingFiles) return;
      ZandrelHost.writeThrough(path, function(error) {
        if (!error || ZandrelHost.toldWriteFailure) return;
        ZandrelHost.toldWriteFailure = true;
        ZandrelHost.tell('writeFailed', 'a file could not be saved: ' + ZandrelHost.reason(error));
      });
    },

    // Writes one changed file into IndexedDB (stores it, or deletes it where it is gone), then
    // calls done(error). Emscripten has no public call for a single file: where IDBFS's
    // internals are those this code was written for, the file alone is written and committed at
    // once (a closing page may not last long); otherwise the public FS.syncfs writes every
    // changed file.
    writeThrough: function(path, done) {
      var db = IDBFS.dbs && IDBFS.dbs[ZandrelHost.folder];
      if (!db || !IDBFS.DB_STORE_NAME || typeof IDBFS.loadLocalEntry != 'function' ||
          typeof IDBFS.storeRemoteEntry != 'function' ||
          typeof IDBFS.removeRemoteEntry != 'function') {
        try {
          FS.syncfs(false, function(error) { done(error || null); });
        } catch (error) {
          done(error);
        }
        return;
      }
      var finished = false;
      var finish = function(error) {
        if (finished) return;
        finished = true;
        done(error);
      };
      var inTransaction = function(change) {
        try {
          // Throws once the database has been closed (the site's data cleared, say).
          var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          transaction.oncomplete = function() { finish(null); };
          transaction.onabort = function() { finish(transaction.error || 'the write was cancelled'); };
          change(transaction.objectStore(IDBFS.DB_STORE_NAME), function(error) {
            if (error) finish(error);
          });
          if (transaction.commit) transaction.commit();
        } catch (error) {
          finish(error);
        }
      };
      if (!FS.analyzePath(path).exists) {
        inTransaction(function(store, callback) { IDBFS.removeRemoteEntry(store, path, callback); });
        return;
      }
      // The folders between the kept one and the file (recordings/) are entries of their own,
      // which the next load needs before it can put the file back.
      var paths = [path];
      for (var folder = path.substring(0, path.lastIndexOf('/'));
           folder.length > ZandrelHost.folder.length;
           folder = folder.substring(0, folder.lastIndexOf('/'))) {
        paths.unshift(folder);
      }
      inTransaction(function(store, callback) {
        paths.forEach(function(each) {
          IDBFS.loadLocalEntry(each, function(error, entry) {
            if (error) return callback(error);
            IDBFS.storeRemoteEntry(store, each, entry, callback);
          });
        });
      });
    },

    // The game is over: its window has closed, or it ended before it ever waited. The page
    // learns whether it had got as far as waiting for its first frame.
    hasWaited: false,
    hasEnded: false,
    ended: function() {
      if (ZandrelHost.hasEnded) return;
      ZandrelHost.hasEnded = true;
      if (Module['onGameEnded']) Module['onGameEnded'](ZandrelHost.hasWaited);
    },

    // A line for the player on the page, named by its key among the page's texts (page.js
    // shows it in the page's language); the console gets what happened, in English.
    tell: function(key, what) {
      console.warn('Zandrel: ' + what);
      if (Module['onNotice']) Module['onNotice'](key);
    },

    // An error from IndexedDB or IDBFS: an exception, an event's error or a text.
    reason: function(error) {
      return (error && error.message) || String(error);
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
      ZandrelHost.hasWaited = true;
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
    ZandrelHost.fileChanged(path);
    ZandrelHost.roundKept(path);
  },

  zandrel_host_file_removed__deps: ['$ZandrelHost'],
  zandrel_host_file_removed: function(path) {
    ZandrelHost.fileChanged(UTF8ToString(path));
  },

  zandrel_host_window_closed__deps: ['$ZandrelHost'],
  zandrel_host_window_closed: function() {
    ZandrelHost.ended();
  },

  // The game's options: the page's full screen and how the page scales the picture (page.js).
  zandrel_host_fullscreen: function() {
    return typeof document != 'undefined' && !!document.fullscreenElement;
  },

  zandrel_host_show_fullscreen: function(fullscreen) {
    if (Module['onFullscreenChoice']) Module['onFullscreenChoice'](!!fullscreen);
  },

  zandrel_host_scale_picture: function(fill) {
    if (Module['onScalingChoice']) Module['onScalingChoice'](!!fill);
  },

  // Name entry: the page focuses its text field while the game takes text, and the game takes
  // what it typed, up to `size` bytes at a time, never half a character.
  zandrel_host_text_entry__deps: ['$ZandrelHost'],
  zandrel_host_text_entry: function(on) {
    if (!on) ZandrelHost.typedText = [];
    if (Module['onTextEntry']) Module['onTextEntry'](!!on);
  },

  zandrel_host_take_text__deps: ['$ZandrelHost'],
  zandrel_host_take_text: function(text, size) {
    var queue = ZandrelHost.typedText;
    var taken = Math.min(queue.length, size);
    while (taken > 0 && taken < queue.length && (queue[taken] & 0xC0) == 0x80) --taken;
    for (var i = 0; i < taken; ++i) HEAPU8[text + i] = queue[i];
    ZandrelHost.typedText = queue.slice(taken);
    return taken;
  },

  // The online table's tickets, which the page asks the service for (web/online.js): whether
  // the page found a service, and one request at a time, polled by the game until it is
  // answered. A request's number tells an old answer from the one the game waits for.
  zandrel_host_online_table: function() {
    return !!(Module['onlineTableFound'] && Module['onlineTableFound']());
  },

  zandrel_host_ask_ticket__deps: ['$ZandrelHost'],
  zandrel_host_ask_ticket: function(daily) {
    var request = { number: (ZandrelHost.ticket ? ZandrelHost.ticket.number : 0) + 1, state: 0,
                    text: '', seed: 0, failure: '' };
    ZandrelHost.ticket = request;
    var asking = Module['askTicket'] ? Module['askTicket'](!!daily)
                                     : Promise.reject(new Error('the page has no online table'));
    asking.then(function(ticket) {
      request.text = ticket.ticket;
      request.seed = ticket.seed;
      request.state = 1;
    }, function(error) {
      request.failure = ZandrelHost.reason(error);
      request.state = 2;
    });
    return request.number;
  },

  zandrel_host_ticket_state__deps: ['$ZandrelHost'],
  zandrel_host_ticket_state: function(number) {
    var request = ZandrelHost.ticket;
    return request && request.number == number ? request.state : 2;
  },

  zandrel_host_ticket_seed__deps: ['$ZandrelHost'],
  zandrel_host_ticket_seed: function(number) {
    var request = ZandrelHost.ticket;
    return request && request.number == number ? request.seed >>> 0 : 0;
  },

  zandrel_host_ticket_text__deps: ['$ZandrelHost'],
  zandrel_host_ticket_text: function(number, text, size) {
    var request = ZandrelHost.ticket;
    stringToUTF8(request && request.number == number ? request.text : '', text, size);
  },

  zandrel_host_ticket_failure__deps: ['$ZandrelHost'],
  zandrel_host_ticket_failure: function(number, text, size) {
    var request = ZandrelHost.ticket;
    stringToUTF8(request && request.number == number ? request.failure : 'asked again', text, size);
  },

  // Whether a name (`size` bytes of Windows-1252 at `name`) has played today's round, which the
  // page asks the service (web/online.js); one question at a time, polled by the game.
  zandrel_host_ask_standing__deps: ['$ZandrelHost'],
  zandrel_host_ask_standing: function(name, size) {
    var request = { number: (ZandrelHost.standing ? ZandrelHost.standing.number : 0) + 1,
                    state: 0, score: 0, rank: 0, entries: 0 };
    ZandrelHost.standing = request;
    var text = new TextDecoder('windows-1252').decode(HEAPU8.slice(name, name + size));
    var asking = Module['askStanding'] ? Module['askStanding'](text)
                                       : Promise.reject(new Error('the page has no online table'));
    asking.then(function(standing) {
      request.score = standing.score | 0;
      request.rank = standing.rank | 0;
      request.entries = standing.entries | 0;
      request.state = standing.played ? 1 : 2;
    }, function() {
      request.state = 3;
    });
    return request.number;
  },

  zandrel_host_standing_state__deps: ['$ZandrelHost'],
  zandrel_host_standing_state: function(number) {
    var request = ZandrelHost.standing;
    return request && request.number == number ? request.state : 3;
  },

  // The score (0), rank (1) or the day's entries (2) of an answered question.
  zandrel_host_standing_value__deps: ['$ZandrelHost'],
  zandrel_host_standing_value: function(number, which) {
    var request = ZandrelHost.standing;
    if (!request || request.number != number) return 0;
    return [request.score, request.rank, request.entries][which] | 0;
  },
});
