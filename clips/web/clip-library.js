// The page's side of clips/web/PageClip.cpp, linked into zandrel.js (emcc --js-library): in the
// worker that makes a clip (web/clip-worker.js), the recording is put where --clip reads it
// before the program starts, and every frame goes to the worker's encoders; while they have
// more than they take, the program waits (Asyncify).
mergeInto(LibraryManager.library, {
  $ZandrelClip__deps: ['$FS'],
  $ZandrelClip__postset: 'ZandrelClip.install();',
  $ZandrelClip: {
    // Keep in step with the --clip path web/clip-worker.js gives the program.
    path: '/clip.zrec',
    install: function() {
      if (!Module['clipRecording']) return;
      addOnPreRun(function() {
        FS.writeFile(ZandrelClip.path, Module['clipRecording']);
      });
    },
  },

  // The picture and the sound are views of the program's memory, read before this returns.
  // The worker answers nothing to go on at once, or a promise to wait for.
  zandrel_clip_frame__deps: ['$ZandrelClip'],
  zandrel_clip_frame: function(number, framesInAll, pixels, width, height, sound) {
    Asyncify.handleSleep(function(wakeUp) {
      var wait = Module['onClipFrame'](number, framesInAll,
                                       HEAPU8.subarray(pixels, pixels + width * height * 4),
                                       width, height,
                                       HEAP16.subarray(sound >> 1, (sound >> 1) + 1600));
      if (wait) wait.then(function() { wakeUp(); });
      else wakeUp();
    });
  },

  zandrel_clip_done: function(made) {
    Module['onClipDone'](!!made);
  },
});
