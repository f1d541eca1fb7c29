// Makes the clip of a recorded round in a worker of its own, beside the game: the game's own
// program (zandrel.js, a second copy) replays the round undrawn to any screen and hands every
// frame's picture and sound here (zandrel --clip, clips/web/PageClip.cpp); the browser's
// WebCodecs encode them, VP9 (else VP8) and Opus, and webm-muxer writes the WebM file.
//
// The page posts {recording (bytes), language, codec}; the worker posts {progress} (0 ... 1)
// as it goes, then {clip (the file's bytes)} or {error}.
'use strict';
importScripts('webm-muxer.js');

// The video's bit rate: a whole 90-second round's stays under a chat's 10 MB (the browser's
// real-time encoder overshoots its rate by half again, more than the desktop's); a shorter
// round, the usual clip cut to the moment, has the same room for less time, up to a rate that
// keeps even its first seconds sharp.
const LEAST_VIDEO_BITS_PER_SECOND = 450000;
const MOST_VIDEO_BITS_PER_SECOND = 2500000;
const WHOLE_ROUND_FRAMES = 5400;
const SOUND_BITS_PER_SECOND = 64000;
const FRAMES_PER_SECOND = 60;
const SAMPLES_PER_FRAME = 800;
// A key frame every 4 s: where a player can start or seek.
const KEY_FRAME_DISTANCE = 4 * FRAMES_PER_SECOND;
// Frames waiting in the encoder before the replay waits for it.
const MOST_WAITING = 4;

function fail(why) {
  self.postMessage({ error: String(why && why.message || why) });
  self.close();
}

self.onmessage = (message) => {
  const { recording, language, codec } = message.data;
  let muxer = null, video = null, sound = null;
  let frames = 0, reported = -1;
  const errors = [];

  function start(width, height, framesInAll) {
    muxer = new WebMMuxer.Muxer({
      target: new WebMMuxer.ArrayBufferTarget(),
      video: { codec: codec === 'vp8' ? 'V_VP8' : 'V_VP9', width, height, frameRate: FRAMES_PER_SECOND },
      audio: { codec: 'A_OPUS', numberOfChannels: 2, sampleRate: 48000 },
      firstTimestampBehavior: 'offset',
    });
    video = new VideoEncoder({
      output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
      error: fail,
    });
    video.configure({
      codec: codec === 'vp8' ? 'vp8' : 'vp09.00.10.08', width, height,
      bitrate: Math.round(Math.min(MOST_VIDEO_BITS_PER_SECOND, Math.max(LEAST_VIDEO_BITS_PER_SECOND,
        LEAST_VIDEO_BITS_PER_SECOND * WHOLE_ROUND_FRAMES / framesInAll))),
      framerate: FRAMES_PER_SECOND, latencyMode: 'realtime',
    });
    sound = new AudioEncoder({
      output: (chunk, meta) => muxer.addAudioChunk(chunk, meta),
      error: fail,
    });
    sound.configure({ codec: 'opus', sampleRate: 48000, numberOfChannels: 2, bitrate: SOUND_BITS_PER_SECOND });
  }

  async function caughtUp() {
    while (video.encodeQueueSize > MOST_WAITING || sound.encodeQueueSize > 4 * MOST_WAITING) {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
  }

  self.Module = {
    arguments: ['--clip', '/clip.zrec', '--language', language],
    clipRecording: new Uint8Array(recording),
    print: () => {},
    printErr: (line) => errors.push(line),
    onAbort: fail,
    // One frame: its picture (blue, green, red, unused) and its 1/60 s of sound, both read here
    // and now. A promise when the encoders are behind, for the program to wait for.
    onClipFrame(number, inAll, pixels, width, height, samples) {
      if (!video) start(width, height, inAll);
      const timestamp = Math.round(frames * 1e6 / FRAMES_PER_SECOND);
      const picture = new VideoFrame(pixels, {
        format: 'BGRX', codedWidth: width, codedHeight: height, timestamp,
        duration: Math.round(1e6 / FRAMES_PER_SECOND),
      });
      video.encode(picture, { keyFrame: frames % KEY_FRAME_DISTANCE === 0 });
      picture.close();
      const audio = new AudioData({
        format: 's16', sampleRate: 48000, numberOfChannels: 2, numberOfFrames: SAMPLES_PER_FRAME,
        timestamp, data: samples,
      });
      sound.encode(audio);
      audio.close();
      frames += 1;
      const progress = Math.min(1, (number + 1) / inAll);
      if (Math.floor(progress * 100) !== reported) {
        reported = Math.floor(progress * 100);
        self.postMessage({ progress });
      }
      return video.encodeQueueSize > MOST_WAITING ? caughtUp() : null;
    },
    async onClipDone(made) {
      if (!made || !video) {
        fail(errors.join('\n') || 'the recording could not be replayed');
        return;
      }
      try {
        await video.flush();
        await sound.flush();
        muxer.finalize();
        const clip = muxer.target.buffer;
        self.postMessage({ clip }, [clip]);
      } catch (error) {
        fail(error);
      }
    },
  };
  importScripts('zandrel.js');
};
