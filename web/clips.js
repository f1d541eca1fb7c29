// Clips made in the page, where the browser has WebCodecs: a recording becomes a WebM video, as
// the desktop's --clip makes it, in a worker of its own (web/clip-worker.js) while the page goes
// on. Where the browser lacks WebCodecs (VideoEncoder and AudioEncoder, with VP9 or VP8 and
// Opus), nothing is offered.
'use strict';

const clips = (function () {
  let codecAsked = null;
  // 'vp9' or 'vp8', whichever this browser encodes first, with Opus; null where neither.
  function codec() {
    if (codecAsked) return codecAsked;
    codecAsked = (async () => {
      if (typeof VideoEncoder === 'undefined' || typeof AudioEncoder === 'undefined' ||
          typeof Worker === 'undefined') return null;
      try {
        const sound = await AudioEncoder.isConfigSupported({
          codec: 'opus', sampleRate: 48000, numberOfChannels: 2, bitrate: 64000,
        });
        if (!sound.supported) return null;
        for (const [name, config] of [['vp9', 'vp09.00.10.08'], ['vp8', 'vp8']]) {
          const video = await VideoEncoder.isConfigSupported({
            codec: config, width: 1280, height: 960, bitrate: 550000, framerate: 60,
          });
          if (video.supported) return name;
        }
      } catch (error) {
        // a browser that refuses to be asked
      }
      return null;
    })();
    return codecAsked;
  }

  // The clip of a recording (its bytes) as a WebM file named `name`; `progress` is told how
  // far it has come, 0 ... 1.
  async function make(recording, name, progress) {
    const chosen = await codec();
    if (!chosen) throw new Error('this browser has no video encoder');
    return new Promise((resolve, reject) => {
      const worker = new Worker('clip-worker.js');
      worker.onmessage = ({ data }) => {
        if (data.progress !== undefined) progress(data.progress);
        if (data.clip) resolve(new File([data.clip], name, { type: 'video/webm' }));
        if (data.error) reject(new Error(data.error));
        if (data.clip || data.error) worker.terminate();
      };
      worker.onerror = (event) => {
        reject(new Error(event.message || 'the clip could not be made'));
        worker.terminate();
      };
      worker.postMessage({ recording, language: document.documentElement.lang, codec: chosen });
    });
  }

  // "Video" for a recording, offered once the browser says it can: pressed, it makes the clip
  // with a progress bar in its place, then turns into a link that saves the clip; `made` is
  // given the clip's file. The element goes where `place` puts it.
  async function offer(recording, fileName, place, made = () => {}) {
    if (!(await codec())) return;
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'video';
    button.textContent = pageText('video');
    button.title = pageText('videoTitle');
    place(button);
    button.addEventListener('click', async () => {
      const bar = document.createElement('progress');
      bar.className = 'clip-progress';
      bar.max = 1;
      bar.value = 0;
      bar.setAttribute('aria-label', pageText('videoMaking'));
      button.replaceWith(bar);
      try {
        const clip = await make(recording, fileName, (done) => { bar.value = done; });
        const save = document.createElement('a');
        save.className = 'video';
        save.href = URL.createObjectURL(clip);
        save.download = fileName;
        save.textContent = pageText('videoSave', { megabytes: clip.size / 1048576 });
        bar.replaceWith(save);
        made(clip);
      } catch (error) {
        const failed = document.createElement('span');
        failed.className = 'video';
        failed.textContent = pageText('videoFailed', { reason: (error && error.message) || String(error) });
        bar.replaceWith(failed);
      }
    });
  }

  return { codec, make, offer };
})();
