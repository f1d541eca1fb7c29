// The browser version in a real browser: serves build-web/ on 127.0.0.1, drives Debian's
// Chromium headless through a whole game with keyboard, mouse and touch (a name with an umlaut,
// the table and the round's result compared with what the game draws), watches the round from
// the page's list of recordings, reloads the page to see that the name and the table were kept,
// changes the language and the volume on the options screen with the keyboard and with a
// gamepad, and measures the page's frame cost. Then it checks the page where things go wrong:
// IndexedDB missing, failing to load, or gone while playing; the program's files not arriving;
// an error while starting and during the game. Then the page as an app: its download with each
// encoding from the score service, a second visit from the kept files, installable, a round with
// the network off, the zip for game portals under a sub-path, and a new build taking the kept
// one's place. Screenshots of every step land in build-web/test-output/, the measured figures in
// build-web/test-output/figures.json.
//
//   node tests/web/browser-test.js BUILD_WEB_DIR NATIVE_ASSETS_DIR [SCORES_URL]
// (scripts/test-web installs puppeteer-core and runs it; with ZANDREL_REPLAY_TOOL set to the
// native tests/replay/zandrel-replay, the table is compared with the one it draws.)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// SCORES_URL, where given, is a score service (zandrel-scores) serving the same build.
const [webDir, assetsDir, scoresUrl] = process.argv.slice(2);
const outDir = path.join(webDir, 'test-output');
// The player's name has an umlaut, typed as a German keyboard types it.
const PLAYER = 'J\u00fcrgen';
// The security policy the page ships (web/index.html).
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
// What the page says when the game has ended, in the German browser that plays the game.
const ENDED = 'Das Spiel ist zu Ende.';

let passed = 0;
let failed = 0;
function check(condition, what) {
  if (condition) {
    passed += 1;
    console.log('  ok   ' + what);
  } else {
    failed += 1;
    console.log('  FAIL ' + what);
  }
}

// --- the static host ------------------------------------------------------------------------

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json',
};

// Serves the folder under a sub-path, as any static host would: the page must not care where.
// `server.folder` may be changed to serve another build at the same address.
function serve(dir, base) {
  const server = http.createServer((request, response) => {
    const dir = server.folder;
    const url = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const relative = url.startsWith(base) ? url.slice(base.length) || 'index.html' : null;
    const file = relative && path.join(dir, path.normalize(relative));
    if (!file || !file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  server.folder = dir;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- pictures ---------------------------------------------------------------------------------

// A screenshot's pixels as RGB bytes (ImageMagick does the decoding).
function rgbOfPng(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 64 << 20 });
}

// One of the generator's 640x480 8-bit pictures (40-byte header, 256 BGRX entries, rows bottom
// up) as RGB bytes, top row first.
function rgbOfDib(file) {
  const dib = fs.readFileSync(file);
  const width = dib.readInt32LE(4);
  const height = dib.readInt32LE(8);
  const stride = (width + 3) & ~3;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y += 1) {
    const row = 40 + 1024 + (height - 1 - y) * stride;
    for (let x = 0; x < width; x += 1) {
      const entry = 40 + 4 * dib[row + x];
      rgb.set([dib[entry + 2], dib[entry + 1], dib[entry]], 3 * (y * width + x));
    }
  }
  return rgb;
}

// A picture in another language than German ("Title1.en"): its German picture with the pixels
// its delta replaces (assets/PictureDelta.h: "ZDLT", the base's name, the pixel count, then
// runs of kept and replaced pixels, counted in LEB128), as RGB bytes.
function rgbOfTranslatedPicture(dir, name) {
  const delta = fs.readFileSync(path.join(dir, name + '.delta'));
  let at = 4;
  const base = delta.toString('latin1', at + 1, at + 1 + delta[at]);
  at += 1 + delta[at] + 4;
  const rgb = rgbOfDib(path.join(dir, base + '.dib'));
  const palette = fs.readFileSync(path.join(dir, base + '.dib')).subarray(40, 40 + 1024);
  const count = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = delta[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (!(byte & 0x80)) return value;
    }
  };
  for (let pixel = 0; pixel < 640 * 480;) {
    pixel += count();
    for (let replaced = count(); replaced > 0; replaced -= 1, pixel += 1) {
      const entry = 4 * delta[at++];
      rgb.set([palette[entry + 2], palette[entry + 1], palette[entry]], 3 * pixel);
    }
  }
  return rgb;
}

// The share of pixels two pictures have alike, within a rectangle (default: all of 640x480).
function alike(a, b, rect = { x: 0, y: 0, w: 640, h: 480 }) {
  if (a.length !== b.length) return 0;
  let same = 0;
  for (let y = rect.y; y < rect.y + rect.h; y += 1) {
    for (let x = rect.x; x < rect.x + rect.w; x += 1) {
      const i = 3 * (y * 640 + x);
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) same += 1;
    }
  }
  return same / (rect.w * rect.h);
}

function countPixels(rgb, test) {
  let count = 0;
  for (let i = 0; i < rgb.length; i += 3) if (test(rgb[i], rgb[i + 1], rgb[i + 2])) count += 1;
  return count;
}

// --- the game's page ----------------------------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let shots = 0;

// Every wait below polls for what the page shows, up to this long: a loaded CI machine may be
// slow, and a wait that passes returns at once.
const PATIENCE_SECONDS = 60;

// The canvas now, in build-web/test-output/latest.png and in `lastShot`.
const LATEST = path.join(outDir, 'latest.png');
let lastShot = null;
async function shot(page) {
  await (await page.$('#canvas')).screenshot({ path: LATEST });
  lastShot = rgbOfPng(LATEST);
  return lastShot;
}

// Screenshots until the picture passes the test (a fade may still be under way, a loaded
// machine may be slow), for at most `seconds`; the last one is kept, and in `lastShot`.
async function shotUntil(page, name, test, seconds = PATIENCE_SECONDS) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const passed = test(await shot(page));
    if (passed || Date.now() > deadline) {
      fs.renameSync(LATEST, path.join(outDir, String(++shots).padStart(2, '0') + '-' + name + '.png'));
      return passed;
    }
    await sleep(200);
  }
}

// The picture once a part of it stays the same between two screenshots: a fade has ended.
async function steadyShot(page, name, rect) {
  let previous = null;
  await shotUntil(page, name, (rgb) => {
    const steady = previous !== null && alike(rgb, previous, rect) === 1;
    previous = rgb;
    return steady;
  });
  return lastShot;
}

// Presses (a key, a tap) until the picture passes the test: the second title picture looks at
// the keys only after a wait of its own, which a slow machine stretches. The next press comes
// only once the picture has stayed as it was for a while, so no press reaches the next screen.
async function pressUntil(page, name, press, test) {
  const deadline = Date.now() + PATIENCE_SECONDS * 1000;
  const before = await shot(page);
  for (;;) {
    await press();
    const left = await shotUntil(page, name, (rgb) => alike(rgb, before) < 0.99, 3);
    // That picture shows at most the start of a fade: only the one the test waits for is kept.
    fs.rmSync(path.join(outDir, String(shots--).padStart(2, '0') + '-' + name + '.png'));
    if (left) return shotUntil(page, name, test);
    if (Date.now() > deadline) return false;
  }
}

// Keys are held a little, as a player does: the screens poll whether a key is down.
async function hold(page, key, ms = 250) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Types TEXT as a player does, a key press for each character; those beyond ASCII (umlauts,
// sharp s) come as a German keyboard sends them, a key whose press types that character.
async function typeText(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    if (/^[\x20-\x7e]$/.test(character)) {
      await page.keyboard.type(character);
    } else {
      await session.send('Input.dispatchKeyEvent',
        { type: 'keyDown', key: character, text: character, unmodifiedText: character });
      await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
    }
    await sleep(100);
  }
  await session.detach();
}

// Types TEXT as a phone's keyboard or an input method does: as text put into the page's
// focused field (CDP's Input.insertText, which sends beforeinput and input, no key events).
// False when name entry's field does not have the focus.
async function typeAsTextInput(page, text) {
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'text-entry') {
    console.log('   the focus is on ' + focused + ', not on the name field');
    return false;
  }
  for (const character of text) {
    await page.keyboard.sendCharacter(character);
    await sleep(100);
  }
  return true;
}

// One step on the options screen: held shorter than its pause before a held key repeats.
async function step(page, key) {
  await hold(page, key, 150);
  await sleep(250);
}

// The settings file once it holds every one of `lines` (a loaded machine may take a while to
// write it through to IndexedDB), or the last one found.
async function settingsHolding(page, lines) {
  const deadline = Date.now() + PATIENCE_SECONDS * 1000;
  for (;;) {
    const settings = await storedFile(page, 'Zandrel.ini');
    const text = settings ? settings.toString('utf8') : '';
    if (lines.every((line) => new RegExp('^' + line + '\r?$', 'm').test(text)) || Date.now() > deadline) return text;
    await sleep(500);
  }
}

// The browser's next `count` animation frames, each of which runs one frame of the game.
async function waitFrames(page, count) {
  await page.evaluate((frames) => new Promise((resolve) => {
    const next = () => (--frames > 0 ? requestAnimationFrame(next) : resolve());
    requestAnimationFrame(next);
  }), count);
}

async function waitForGame(page) {
  await page.waitForSelector('#loading', { hidden: true, timeout: PATIENCE_SECONDS * 2000 });
}

// A file as the page keeps it in IndexedDB (platform/web/host.js), or null when it has not
// arrived in time.
async function storedFile(page, name) {
  const deadline = Date.now() + PATIENCE_SECONDS * 1000;
  for (;;) {
    const bytes = await readStoredFile(page, name);
    if (bytes || Date.now() > deadline) return bytes || null;
    await sleep(500);
  }
}

async function readStoredFile(page, name) {
  const found = await page.evaluate((file) => new Promise((resolve) => {
    const open = indexedDB.open('/zandrel');
    open.onerror = () => resolve({ error: String(open.error) });
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve({ error: 'no file store' });
      }
      const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
      const get = store.get('/zandrel/' + file);
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(get.result ? { bytes: Array.from(get.result.contents) } : { error: 'stored: ' + keys.result });
      };
    };
  }), name);
  if (found.error) console.log('   (' + name + ' not stored yet: ' + found.error + ')');
  return found.bytes && Buffer.from(found.bytes);
}

// Replaces a file kept by an earlier page, as IDBFS stores it: the entry keeps its mode.
async function replaceStoredFile(page, name, bytes) {
  await page.evaluate((file, contents) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/zandrel');
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const get = store.get('/zandrel/' + file);
      get.onsuccess = () => {
        const entry = get.result;
        // With its time unchanged: a closing game stores every file whose time differs from
        // its own copy's, and from the kept files the next page comes quickly enough for that
        // store to land.
        entry.contents = new Uint8Array(contents);
        store.put(entry, '/zandrel/' + file);
      };
      // Written once the transaction is complete: a page that goes before then (a reload from
      // the kept files is quick) would take the write with it.
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
      get.onerror = reject;
    };
    open.onerror = reject;
  }), name, Array.from(bytes));
}

function occurrences(buffer, text) {
  let count = 0;
  for (let at = buffer.indexOf(text); at >= 0; at = buffer.indexOf(text, at + 1)) count += 1;
  return count;
}

// Where name entry shows the name, and where the eight cartridges stand in a round.
const NAME_BOX = { x: 195, y: 245, w: 150, h: 40 };
const LAST_SCORE = { x: 490, y: 410, w: 110, h: 30 };
const MAGAZINE = { x: 544, y: 399, w: 96, h: 80 };
// The second title picture above its panel, the same with or without the daily round's row.
const ABOVE_THE_PANEL = { x: 0, y: 0, w: 640, h: 396 };
const LAST_CARTRIDGE = { x: 628, y: 399, w: 10, h: 79 };
// The start of the name: where two picked letters show.
const PICKED_NAME = { x: 195, y: 245, w: 50, h: 40 };

// The cartridges still shown: they stand right-aligned 12 pixels apart, and the leftmost goes
// first. The magazine is drawn over everything else, so a cartridge that is there looks exactly
// as it did at the round's start.
function cartridgesLeft(rgb, roundStart) {
  let left = 0;
  for (let i = 1; i <= 8; i += 1) {
    if (alike(rgb, roundStart, { x: 640 - 12 * i, y: 399, w: 10, h: 79 }) > 0.5) left += 1;
  }
  return left;
}

// One press (a click, a tap) and what is left of a full magazine once the shot has landed and
// thirty more frames have passed, time enough for a press that fires twice to fire again.
async function cartridgesAfterOnePress(page, roundStart, name, press) {
  await press();
  await shotUntil(page, name, (rgb) => cartridgesLeft(rgb, roundStart) < 8);
  await waitFrames(page, 30);
  return cartridgesLeft(await shot(page), roundStart);
}

// Fires `shots` shots, and more while a cartridge is left: two presses within one frame make one
// shot, and a loaded machine may take that long for a frame.
async function fireUntilEmpty(page, roundStart, name, fire, shots) {
  const empty = (rgb) => alike(rgb, roundStart, LAST_CARTRIDGE) < 0.5;
  for (let i = 0; i < shots; i += 1) {
    await fire(i);
    await sleep(120);
  }
  for (let extra = 0; extra < 8; extra += 1) {
    if (await shotUntil(page, name, empty, 1)) return true;
    await fire(extra);
  }
  return false;
}

async function touch(page, points) {
  const session = await page.createCDPSession();
  await session.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
  await sleep(40);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
}

// A new tab with one game pixel per screen pixel and a touch screen besides mouse and keyboard.
// `prepare` runs in the page before any of its own scripts. What the page reports as errors, and
// what the security policy refused, are collected.
async function openPage(browser, prepare) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (process.env.ZANDREL_PAGE_LOG) console.log('   [page] ' + message.text());
    // Where no score service answers, the browser logs the page's one look for it.
    const lookForService = /\/api\/v1\/scores/.test(message.location().url || '');
    if (message.type() === 'error' && !lookForService) problems.push(message.text());
  });
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true });
  await recordRefusals(page);
  if (prepare) await page.evaluateOnNewDocument(prepare);
  return { page, problems };
}

// What the page's security policy refuses, kept in the page's `refusedByPolicy`.
async function recordRefusals(page) {
  await page.evaluateOnNewDocument(() => {
    window.refusedByPolicy = [];
    document.addEventListener('securitypolicyviolation',
      (event) => window.refusedByPolicy.push(event.violatedDirective + ' ' + event.blockedURI));
  });
}

// What the page shows in place of the picture when the game is over: its text and whether its
// button has the keyboard's focus, or null while it is hidden.
function overlay(page) {
  return page.$eval('#ended', (element) => (element.hidden ? null : {
    text: document.getElementById('ended-text').textContent,
    role: element.getAttribute('role'),
    focused: document.activeElement === document.getElementById('again'),
  }));
}

async function waitForOverlay(page) {
  await page.waitForSelector('#ended', { visible: true, timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
  return overlay(page);
}

async function noticeLine(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('notice').textContent),
    { timeout: PATIENCE_SECONDS * 1000 }, pattern.source).catch(() => {});
  return page.$eval('#notice', (element) => element.textContent);
}

// Opens the page's list of kept rounds, saves the newest recording into the test's output as
// NAME and closes the list. The saved file's path, or null when the list had none.
async function saveNewestRecording(page, name) {
  const folder = fs.mkdtempSync(path.join(outDir, 'downloads-'));
  const session = await page.browser().target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, browserContextId: page.browserContext().id });
  await page.click('#recordings-button');
  const listed = await page.$$eval('#recordings a[download]', (links) => links.map((link) => link.download));
  let saved = null;
  if (listed.length > 0) {
    await page.click('#recordings a[download]');
    const arrived = path.join(folder, listed[0]);
    const deadline = Date.now() + PATIENCE_SECONDS * 1000;
    while (!fs.existsSync(arrived) && Date.now() < deadline) await sleep(100);
    if (fs.existsSync(arrived)) {
      saved = path.join(outDir, name);
      fs.renameSync(arrived, saved);
    }
  }
  await page.click('#recordings-button');
  await session.detach();
  fs.rmSync(folder, { recursive: true, force: true });
  // The picture takes the keys again, as a click on it would make it.
  await page.focus('#canvas');
  return saved;
}

// Presses the page's "Video" (SELECTOR) and waits while the clip is made in the page, a bar
// showing how far: then saves it, as the link it became saves it, into the test's output as
// NAME. The saved file's path, or null. Whether the bar showed, in `shown.bar`.
async function makeVideo(page, selector, name, shown = {}) {
  const folder = fs.mkdtempSync(path.join(outDir, 'downloads-'));
  const session = await page.browser().target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, browserContextId: page.browserContext().id });
  let saved = null;
  await page.click(selector);
  shown.bar = await page.waitForSelector('progress.clip-progress', { timeout: 5000 }).then(() => true, () => false);
  const link = await page.waitForSelector('a.video[download]', { timeout: 300000 }).catch(() => null);
  if (link) {
    const fileName = await link.evaluate((element) => element.download);
    await link.click();
    const arrived = path.join(folder, fileName);
    const deadline = Date.now() + 20000;
    while (!fs.existsSync(arrived) && Date.now() < deadline) await sleep(100);
    if (fs.existsSync(arrived)) {
      saved = path.join(outDir, name);
      fs.renameSync(arrived, saved);
    }
  }
  await session.detach();
  fs.rmSync(folder, { recursive: true, force: true });
  return saved;
}

// A watched round's end: the game's card over its last frame, dimmed (darker than a frame of the
// round, ROUND), with the round's result, until a key; then the page says that the recording has
// ended and offers to watch it again or to play. Space leaves the card. The page's offer, or null.
async function passReplayEnd(page, name, round) {
  const dimmed = (rgb) => brightness(rgb) < brightness(round) * 0.6;
  if (!(await shotUntil(page, name, dimmed))) return null;
  const card = lastShot;
  await hold(page, 'Space');
  const shown = await waitForOverlay(page);
  const play = await page.$eval('#play-game', (button) => (button.hidden ? null : button.textContent));
  return shown && { ...shown, play, card };
}

// The page's list of kept rounds names each by when, whose and how many points; its watch link
// plays the round in the page (?watch=), which Space pauses and lets go on, as in the game, and
// which ends on the game's card and then offers to play, to save the recording and to make its
// video. The seconds the video took to make, or null.
async function watchKeptRound(browser, url, roundStart, player) {
  console.log('== a kept round watched from the Recordings list (?watch=)');
  const { page, problems } = await openPage(browser);
  await page.goto(url);
  await waitForGame(page);
  await page.click('#recordings-button');
  const entry = await page.$eval('#recordings li', (item) => ({
    text: item.querySelector('span') && item.querySelector('span').textContent,
    links: [...item.querySelectorAll('a')].map((link) => link.textContent),
  }));
  check(entry && new RegExp('^\\d.*\\d \u00b7 ' + player + ' \u00b7 -?\\d+ Punkte$').test(entry.text) &&
    entry.links.join() === 'Ansehen,Speichern',
    'the list names the round by its date, name and score, to watch or save: ' + JSON.stringify(entry));
  // This browser has WebCodecs: the list offers each round's video too.
  const video = await page.waitForSelector('#recordings li button.video', { timeout: 10000 }).catch(() => null);
  check(video && (await video.evaluate((button) => button.textContent)) === 'Video',
    'and, the browser having video encoders, its video');
  await Promise.all([page.waitForNavigation(), page.click('#recordings a[href^="?watch="]')]);
  await waitForGame(page);
  check(await shotUntil(page, 'kept-round-watched', (rgb) => alike(rgb, roundStart, MAGAZINE) > 0.5),
    'the kept round plays in the page');
  // The replay's keys, as in the desktop game: Space pauses it, and the page's line says so.
  const keys = await page.$eval('#controls p', (line) => line.textContent);
  check(/Leertaste: anhalten/.test(keys), 'the page names the replay\'s keys: "' + keys + '"');
  await hold(page, 'Space');
  const paused = await steadyShot(page, 'kept-round-paused', { x: 0, y: 0, w: 640, h: 440 });
  await sleep(1000);
  check(alike(await shot(page), paused) === 1, 'Space pauses the replay on its frame');
  await hold(page, 'Space');
  check(await shotUntil(page, 'kept-round-going-on', (rgb) => alike(rgb, paused) < 1),
    'Space again lets it go on');
  const ended = await passReplayEnd(page, 'kept-round-card', roundStart);
  check(ended && ended.text === 'Die Aufzeichnung ist zu Ende.' && ended.focused && ended.play === 'Spielen',
    'it ends on the game\'s card with its result, then the page offers to watch again or to play: ' +
    JSON.stringify(ended && { text: ended.text, play: ended.play }));
  // Beside them the recording to save and its video, made in the page by the browser's own
  // encoders while a bar shows how far; scripts/test-web reads the video back. Made, it can be
  // shared (here, without a share sheet, its link is copied).
  await page.waitForSelector('#ended button.video', { timeout: 10000 }).catch(() => {});
  const offers = await page.$$eval('#ended .buttons > :not([hidden])', (elements) => elements.map((e) => e.textContent));
  check(offers.includes('Speichern') && offers.includes('Video'),
    'the card offers the recording to save and its video: ' + JSON.stringify(offers));
  const making = {};
  const started = Date.now();
  const clip = await makeVideo(page, '#ended button.video', 'chromium-round.webm', making);
  check(making.bar && clip !== null, 'the video is made in the page, a bar showing how far, and saved: ' + clip);
  const clipSeconds = clip ? (Date.now() - started) / 1000 : null;
  check(await page.waitForSelector('#ended a.share', { timeout: 5000 }).then(() => true, () => false),
    'the video made, the card offers to share it');
  if (ended && ended.play) {
    await Promise.all([page.waitForNavigation(), page.click('#play-game')]);
    await waitForGame(page);
    check(new URL(page.url()).search === '' && await shotUntil(page, 'played-after-watching',
      (rgb) => alike(rgb, rgbOfDib(path.join(assetsDir, 'Title1.dib'))) > 0.99), '"Spielen": the game');
  }
  check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  await page.close();

  // A browser without WebCodecs is offered no video.
  const { page: plain } = await openPage(browser, () => {
    delete window.VideoEncoder;
    delete window.AudioEncoder;
  });
  await plain.goto(url);
  await waitForGame(plain);
  await plain.click('#recordings-button');
  const offered = await plain.evaluate(async () => [await clips.codec(),
    document.querySelectorAll('#recordings button.video').length]);
  check(offered[0] === null && offered[1] === 0, 'without WebCodecs no video is offered: ' + JSON.stringify(offered));
  await plain.close();

  // A recording of another site is not watched here.
  const { page: foreign } = await openPage(browser);
  await foreign.goto(url + '?play=' + encodeURIComponent('https://example.com/round.zrec'));
  const refused = await waitForOverlay(foreign);
  check(refused && /nur Aufzeichnungen von dieser Seite/.test(refused.text),
    'a recording from another site is refused: ' + JSON.stringify(refused && refused.text));
  await foreign.close();
  return clipSeconds;
}

// The page served by the score service: its online table shows; a round played to its end (on
// the ticket the page asked for while the name was typed) is offered, sent on the player's word,
// found in the table marked as the player's; then today's round, chosen beside the table, is
// played, sent and found on today's table too; and a round is watched from the table, which
// then shows the watch beside its entry.
async function onlineTable(browser, serviceUrl, titlePictures, roundStart) {
  console.log('== the online table, served by zandrel-scores');
  const { page, problems } = await openServedPage(browser);
  await page.goto(serviceUrl);
  await waitForGame(page);
  await page.waitForSelector('#online', { visible: true, timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
  check(await page.$eval('#online', (element) => !element.hidden), 'the page shows the online table');
  const pictures = { ...titlePictures, isTitle2: titlePictures.isTitle2WithDaily };
  const player = 'M\u00fcller'; // a name with an umlaut, as the table shows it
  check(await playToTable(page, pictures, player, 'online'), 'a round played to its end, on its ticket');
  // The first round on the table: rank 1 of its one entry.
  if (!(await sendOffered(page, 'online-scores', player, (said) => /Platz 1 von 1 /.test(said)))) {
    await page.close();
    return;
  }
  await page.screenshot({ path: path.join(outDir, String(++shots).padStart(2, '0') + '-online-table.png') });

  // Today's round, chosen on the page; the game asks for its ticket as the name is typed.
  await page.click('#daily-play');
  const chosen = await page.$eval('#online-status', (element) => element.textContent);
  check(/Runde des Tages/.test(chosen), 'the page says the next round is today\'s: "' + chosen + '"');
  await hold(page, 'Space'); // from the table to the title
  const dailyPlayer = 'Kim';
  check(await playToTable(page, pictures, dailyPlayer, 'daily', player), 'today\'s round played to its end');
  // Sent, the page says the round's rank of the table's two entries and its name's rank of the
  // day.
  if (await sendOffered(page, 'daily-scores', dailyPlayer,
    (said) => /Platz [12] von 2 .*Heute: Rang \d+ von \d+\./.test(said))) {
    const tables = await page.evaluate(() => ({
      all: document.querySelectorAll('#online-scores li.own').length,
      today: [...document.querySelectorAll('#daily-scores li.own .name')].map((e) => e.textContent),
    }));
    check(tables.all === 2 && tables.today.length === 1 && tables.today[0] === dailyPlayer,
      'sent, today\'s round is on today\'s table and on the whole table: ' + JSON.stringify(tables));
    await page.screenshot({ path: path.join(outDir, String(++shots).padStart(2, '0') + '-daily-table.png') });
  }

  // Every entry links its page on the service, which shows its round where it is shared.
  const shared = await page.$$eval('#online-scores li.own', (items) => items.map((item) => ({
    watch: item.querySelector('a') && item.querySelector('a').getAttribute('href'),
    share: item.querySelector('a.share') && item.querySelector('a.share').href,
  })));
  const entryId = shared.length && /rounds%2F(\d+)%2Frecording/.exec(shared[0].watch || '');
  check(entryId && shared[0].share === serviceUrl + 'r/' + entryId[1],
    'each entry links its page on the service: ' + JSON.stringify(shared));
  if (entryId) {
    const sharePage = await new Promise((resolve) => http.get(serviceUrl + 'r/' + entryId[1],
      (answer) => { let body = ''; answer.on('data', (part) => { body += part; }); answer.on('end', () => resolve(body)); })
      .on('error', () => resolve('')));
    check(/<meta property="og:image" content="[^"]+\/r\/\d+\/picture\.png">/.test(sharePage) &&
      sharePage.includes('<meta name="twitter:card" content="summary_large_image">'),
      'the entry\'s page carries the tags a chat shows it by');
  }

  const watched = await page.$('#online-scores li.own a');
  if (watched) await Promise.all([page.waitForNavigation(), watched.click()]);
  await waitForGame(page);
  // Past the round's fade-in, which is darker than the round too.
  check(await shotUntil(page, 'online-watched', (rgb) => alike(rgb, roundStart, MAGAZINE) > 0.5),
    'the round sent plays in the page');
  const shown = await passReplayEnd(page, 'online-watched-card', roundStart);
  check(shown && shown.text === 'Die Aufzeichnung ist zu Ende.' && shown.play === 'Spielen',
    'its round is watched from the table, to its card: ' + JSON.stringify(shown && shown.text));
  // Its card shares the entry's page; without a share sheet the link is copied.
  await page.browserContext().overridePermissions(new URL(serviceUrl).origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const shareLink = await page.waitForSelector('#ended a.share', { timeout: 10000 }).catch(() => null);
  if (shareLink) await shareLink.click();
  const copied = shareLink && await page.waitForFunction(() => document.querySelector('#ended a.share').textContent === 'Link kopiert',
    { timeout: 5000 }).then(() => page.evaluate(() => navigator.clipboard.readText()), () => null);
  check(entryId && copied === serviceUrl + 'r/' + entryId[1],
    'the watched entry\'s card shares its page, here by copying its link: ' + copied);

  // The table counts the watch: the entry watched shows it, beside its score.
  await page.goto(serviceUrl);
  const counted = await page.waitForFunction(() => {
    const own = [...document.querySelectorAll('#online-scores li.own')]
      .map((item) => item.querySelector('.watched'));
    return own.length > 0 && own.some((count) => count && count.textContent === '1\u00d7') &&
      own.map((count) => count.textContent);
  }, { timeout: 10000 }).then((handle) => handle.jsonValue()).catch(() => null);
  check(counted !== null, 'the table shows the entry watched once: ' + JSON.stringify(counted));
  check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  await page.close();
}

// After a round on its ticket: the page offers it; sent, it shows on the table `list` marked as
// the player's, under `name`, and the status line passes `saidWell`. True when it did.
async function sendOffered(page, list, name, saidWell) {
  await page.waitForSelector('#online-offer', { visible: true, timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
  const offered = await page.$eval('#online-offer', (element) => !element.hidden);
  check(offered, 'the page offers to send the round played on its ticket');
  if (!offered) return false;
  await page.click('#online-send');
  await page.waitForFunction((id) => document.querySelector('#' + id + ' li.own') !== null,
    { timeout: PATIENCE_SECONDS * 1000 }, list).catch(() => {});
  const own = await page.$eval('#' + list + ' li.own .name', (element) => element.textContent).catch(() => null);
  const said = await page.$eval('#online-status', (element) => element.textContent);
  const sent = own === name && saidWell(said);
  check(sent, 'sent, it is on the table, marked as the player\'s: ' + own + ', "' + said + '"');
  return sent;
}

// From the first title picture to the high score table: Space, Space, NAME typed into name
// entry (after KEPTNAME, the name it shows from the round before, is taken back), by key presses
// or, with BYTEXTINPUT, as text input, Enter and F12 in the round. True when the table appeared.
async function playToTable(page, pictures, name, prefix, keptName = '', byTextInput = false) {
  const { isTitle1, isTitle2, isNameEntry, hasYellow } = pictures;
  if (!(await shotUntil(page, prefix + '-title', isTitle1))) return false;
  await hold(page, 'Space');
  if (!(await shotUntil(page, prefix + '-second-title', isTitle2))) return false;
  if (!(await pressUntil(page, prefix + '-name-entry', () => hold(page, 'Space'), isNameEntry))) return false;
  // The name kept from the round before is taken back, a key press for each letter.
  for (let i = 0; i < [...keptName].length; ++i) await hold(page, 'Backspace', 100);
  const nameEmpty = keptName ? await steadyShot(page, prefix + '-name-erased', NAME_BOX) : lastShot;
  if (byTextInput) {
    if (!(await typeAsTextInput(page, name))) return false;
  } else {
    await typeText(page, name);
  }
  if (!(await shotUntil(page, prefix + '-name-typed', (rgb) => alike(rgb, nameEmpty, NAME_BOX) < 0.9))) return false;
  const nameTyped = lastShot;
  await hold(page, 'Enter');
  if (!(await shotUntil(page, prefix + '-round', (rgb) => alike(rgb, nameTyped) < 0.5))) return false;
  await steadyShot(page, prefix + '-round', MAGAZINE);
  await hold(page, 'F12');
  return shotUntil(page, prefix + '-table', hasYellow);
}

// A standard-layout gamepad in the test's hand, installed before the page's scripts: the
// browser reports it from navigator.getGamepads() while it is plugged in, announces plugging
// and unplugging, and stamps every change with a new time, as a browser does for a real pad.
// It counts the game's looks at it since its last change: SDL looks only at a pad the game has
// opened, once a frame.
function installScriptedPad() {
  const pad = {
    id: 'Scripted Gamepad (STANDARD GAMEPAD)', index: 0, mapping: 'standard', connected: false,
    timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let looksSinceChange = 0;
  const changed = () => {
    pad.timestamp = performance.now();
    looksSinceChange = 0;
  };
  const announce = (type) => {
    changed();
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
  navigator.getGamepads = () => {
    if (pad.connected) looksSinceChange += 1;
    return [pad.connected ? pad : null];
  };
  window.scriptedPad = {
    plug() { pad.connected = true; announce('gamepadconnected'); },
    unplug() { pad.connected = false; announce('gamepaddisconnected'); },
    button(index, down) {
      pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    stick(x, y) {
      pad.axes[0] = x;
      pad.axes[1] = y;
      changed();
    },
    seen() { return looksSinceChange > 0; },
  };
}

// The standard layout's buttons.
const PAD = { a: 0, b: 1, x: 2, y: 3, rb: 5, rt: 7, back: 8, start: 9, up: 12, down: 13, left: 14, right: 15 };

// Until the game has looked at the pad since its last change: plugged in, it has opened it; held,
// it has seen the press, however long a loaded machine takes for a frame.
async function padSeen(page) {
  await page.waitForFunction(() => window.scriptedPad.seen(), { timeout: PATIENCE_SECONDS * 1000, polling: 20 })
    .catch(() => {});
}

async function padPlug(page) {
  await page.evaluate(() => window.scriptedPad.plug());
  await padSeen(page);
}

async function padHold(page, button, ms = 200) {
  await page.evaluate((index) => window.scriptedPad.button(index, true), PAD[button]);
  await sleep(ms);
  await padSeen(page);
  await page.evaluate((index) => window.scriptedPad.button(index, false), PAD[button]);
}

async function padStick(page, x, y, ms) {
  await page.evaluate((sx, sy) => window.scriptedPad.stick(sx, sy), x, y);
  await sleep(ms);
  await padSeen(page);
  await page.evaluate(() => window.scriptedPad.stick(0, 0));
}

function brightness(rgb) {
  let sum = 0;
  for (let i = 0; i < rgb.length; i += 1) sum += rgb[i];
  return sum / rgb.length;
}

// One whole cycle with the gamepad alone, in a browser context of its own (no saved name): the
// pad plugged in at the title, A through the pictures, a name picked with the picker, a whole
// round aimed with the stick, fired with the trigger and A, reloaded with X, paused by
// unplugging and with Start, then the table, B, and B again, which ends the game. The round's
// recording is saved for scripts/test-web to verify natively.
async function padCycle(browser, url, pictures, highScorePicture) {
  console.log('== a whole cycle with a gamepad');
  const context = await browser.createBrowserContext();
  const { page, problems } = await openPage(context, installScriptedPad);
  const { isTitle1, isTitle2, isNameEntry } = pictures;
  const isHighScores = (rgb) => alike(rgb, highScorePicture, { x: 0, y: 0, w: 640, h: 200 }) > 0.9;
  try {
    await page.goto(url);
    await waitForGame(page);
    check(await shotUntil(page, 'pad-title', isTitle1), 'the title');
    // The game opens a pad a frame after it is plugged in: a press before that is not seen.
    await padPlug(page);
    check(await pressUntil(page, 'pad-second-title', () => padHold(page, 'a'), isTitle2),
      'plugged in while the game runs, A: the second title picture');
    check(await pressUntil(page, 'pad-name-entry', () => padHold(page, 'a'), isNameEntry), 'A: name entry');
    const nameEntry = lastShot;
    await padHold(page, 'down', 120);
    check(await shotUntil(page, 'pad-picker', (rgb) => alike(rgb, nameEntry) < 0.97),
      'the pad\'s first touch shows the picker');
    // A picks the selected "A"; right, A: "AB"; B deletes the B; right, right, A: "AD".
    for (const button of ['a', 'right', 'a', 'b', 'right', 'right', 'a']) {
      await padHold(page, button, 120);
      await sleep(300);
    }
    const picked = await shotUntil(page, 'pad-name-picked', (rgb) => alike(rgb, nameEntry, PICKED_NAME) < 0.9);
    check(picked, 'the picked name appears');
    await padHold(page, 'start');
    check(await shotUntil(page, 'pad-round', (rgb) => alike(rgb, nameEntry) < 0.5),
      'Start: the round');
    const roundStart = await steadyShot(page, 'pad-round', MAGAZINE);

    await padStick(page, 1, 0, 1500);
    check(await shotUntil(page, 'pad-scrolled', (rgb) => alike(rgb, roundStart, { x: 0, y: 0, w: 640, h: 380 }) < 0.5),
      'the stick pushed right: the crosshair reaches the edge and the scene scrolls');
    await padStick(page, -0.6, 0.2, 600);
    const afterTrigger = await cartridgesAfterOnePress(page, roundStart, 'pad-one-trigger', () => padHold(page, 'rt', 100));
    check(afterTrigger === 7, 'one pull of the right trigger fires one shot: 7 cartridges left, ' + afterTrigger + ' shown');
    check(await fireUntilEmpty(page, roundStart, 'pad-magazine-empty', () => padHold(page, 'a', 80), 7),
      'A empties the magazine');
    await padHold(page, 'x');
    check(await shotUntil(page, 'pad-magazine-refilled', (rgb) => alike(rgb, roundStart, MAGAZINE) > 0.9), 'X reloads');

    const playing = brightness(await shot(page));
    await page.evaluate(() => window.scriptedPad.unplug());
    check(await shotUntil(page, 'pad-unplugged', (rgb) => brightness(rgb) < playing * 0.7),
      'unplugging the pad pauses the round');
    await padPlug(page);
    await padHold(page, 'start');
    check(await shotUntil(page, 'pad-plugged-again', (rgb) => brightness(rgb) > playing * 0.8),
      'plugged in again, Start goes on');
    await padHold(page, 'start');
    check(await shotUntil(page, 'pad-paused', (rgb) => brightness(rgb) < playing * 0.7), 'Start pauses');
    await padHold(page, 'start');

    // The rest of the round's 90 seconds, aiming and firing; only the trigger fires, since A
    // would go on from the table should the round end first.
    const deadline = Date.now() + 110 * 1000;
    let table = false;
    while (!table && Date.now() < deadline) {
      await padStick(page, 0.5, -0.4, 300);
      await padHold(page, 'rt', 100);
      await padStick(page, -0.5, 0.4, 300);
      await padHold(page, 'rt', 100);
      await padHold(page, 'x', 100);
      table = isHighScores(await shot(page));
    }
    check(await shotUntil(page, 'pad-high-scores', isHighScores), 'the round ends with its clock: the table');
    // A round that lost points to the submarine stays off the table; any other is on it in
    // yellow, and in Highscore.dat.
    if (pictures.hasYellow(await steadyShot(page, 'pad-high-scores', { x: 0, y: 200, w: 640, h: 280 }))) {
      const scores = await storedFile(page, 'Highscore.dat');
      check(scores && occurrences(scores, '\x02AD') === 1, 'Highscore.dat holds the name picked');
    } else {
      console.log('   (the round ended below zero: no table entry)');
    }
    const recording = await saveNewestRecording(page, 'chromium-pad-round.zrec');
    check(recording !== null, 'the round\'s recording is saved: ' + recording);

    check(await pressUntil(page, 'pad-title-again', () => padHold(page, 'a'), isTitle1), 'A: the title');
    check(await pressUntil(page, 'pad-last-second-title', () => padHold(page, 'b'), isTitle2), 'B: the second title picture');
    // Y opens the options over it; down, right: English at once; up, left: the volume a step
    // down; B closes them, and the second picture speaks English.
    check(await pressUntil(page, 'pad-options', () => padHold(page, 'y'), (rgb) => !isTitle2(rgb)), 'Y: the options');
    for (const button of ['down', 'right', 'up', 'left']) {
      await padHold(page, button, 150);
      await sleep(250);
    }
    await padHold(page, 'b');
    const englishTitle2 = rgbOfTranslatedPicture(assetsDir, 'Title2.en');
    check(await shotUntil(page, 'pad-options-closed', (rgb) => alike(rgb, englishTitle2) > 0.99),
      'B: the second title picture, now in English');

    // The controls page with the pad: fire's pad button becomes RB, and a round fires with it.
    // Y, the options; down to Controls (the sixth item with a pad plugged in), A; down to fire,
    // right to its pad button, A, and RB; B, B: the picture again.
    check(await pressUntil(page, 'pad-options-again', () => padHold(page, 'y'), (rgb) => alike(rgb, englishTitle2) < 0.99),
      'Y: the options again');
    const padSteps = [...Array(5).fill('down'), 'a', ...Array(8).fill('down'), 'right', 'right', 'a', 'rb', 'b'];
    for (const button of padSteps) {
      await padHold(page, button, 150);
      await sleep(250);
    }
    await padHold(page, 'b');
    check(await shotUntil(page, 'pad-controls-closed', (rgb) => alike(rgb, englishTitle2) > 0.99),
      'B, B: back at the second title picture');
    const bound = await settingsHolding(page, ['FirePad=rightshoulder']);
    check(/^FirePad=rightshoulder\r?$/m.test(bound), 'Zandrel.ini keeps fire on RB, by SDL\'s name: ' + JSON.stringify(bound));
    // The game speaks English now.
    const englishName = rgbOfTranslatedPicture(assetsDir, 'Name.en');
    const englishTitle1 = rgbOfTranslatedPicture(assetsDir, 'Title1.en');
    check(await pressUntil(page, 'pad-rebound-name-entry', () => padHold(page, 'a'),
      (rgb) => alike(rgb, englishName) > 0.95), 'A: name entry');
    await padHold(page, 'start');
    check(await shotUntil(page, 'pad-rebound-round', (rgb) => alike(rgb, englishName) < 0.5), 'Start: a round');
    const reboundStart = await steadyShot(page, 'pad-rebound-round', MAGAZINE);
    const afterRb = await cartridgesAfterOnePress(page, reboundStart, 'pad-rebound-shot', () => padHold(page, 'rb', 100));
    check(afterRb === 7, 'one press of RB, bound to fire, fires one shot: 7 cartridges left, ' + afterRb + ' shown');
    await padHold(page, 'a', 100);
    await waitFrames(page, 30);
    check(cartridgesLeft(await shot(page), reboundStart) === 7, 'A, bound to fire no more, fires nothing');
    check(await pressUntil(page, 'pad-rebound-abandoned', () => padHold(page, 'back'),
      (rgb) => alike(rgb, englishTitle1) > 0.99), 'Back: the round abandoned, the title');
    check(await pressUntil(page, 'pad-rebound-second-title', () => padHold(page, 'b'), (rgb) => alike(rgb, englishTitle2) > 0.99),
      'B: the second title picture');
    const endedDeadline = Date.now() + PATIENCE_SECONDS * 1000;
    while (!(await overlay(page)) && Date.now() < endedDeadline) {
      await padHold(page, 'b', 300);
      await page.waitForSelector('#ended', { visible: true, timeout: 3000 }).catch(() => {});
    }
    const ended = await overlay(page);
    check(ended && ended.text === ENDED, 'B: the game has ended: ' + JSON.stringify(ended && ended.text));
    const settings = await settingsHolding(page, ['Name=AD', 'Language=en', 'Volume=9']);
    check(/^Name=AD\r?$/m.test(settings), 'Zandrel.ini holds the name picked: ' + JSON.stringify(settings));
    check(/^Language=en\r?$/m.test(settings) && /^Volume=9\r?$/m.test(settings),
      'and the language and the volume chosen: ' + JSON.stringify(settings));
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  } finally {
    await context.close();
  }
}

// The page without its storage: where IndexedDB is missing it says that nothing is kept this
// time and the game runs all the same; where loading fails it says so too, and the game never
// writes over the files it could not read. Runs while the files of the first page are stored.
async function storageThatFails(browser, url, pictures, stored) {
  console.log('== IndexedDB not available');
  let { page, problems } = await openPage(browser, () => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('The user denied access to storage.', 'SecurityError'); },
    });
  });
  await page.goto(url);
  await waitForGame(page);
  check(/diesmal nicht behalten/.test(await noticeLine(page, /behalten/)), 'the page says that nothing is kept this time');
  check(await playToTable(page, pictures, 'Nemo', 'no-storage'), 'the game plays as ever, up to the high score table');
  check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  await page.close();

  console.log('== IndexedDB failing to load the saved files');
  ({ page, problems } = await openPage(browser, () => {
    // Reading is refused; writing would work, so a write over the saved files would show.
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode) {
      if (mode !== 'readwrite') throw new DOMException('Reading failed.', 'UnknownError');
      return transaction.apply(this, arguments);
    };
  }));
  await page.goto(url);
  await waitForGame(page);
  check(/nicht geladen werden.*nichts behalten/.test(await noticeLine(page, /behalten/)),
    'the page says that the files could not be loaded and will not be kept this time');
  check(await playToTable(page, pictures, 'Nemo', 'load-failed'), 'the game plays as ever, up to the high score table');
  check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  await page.close();
  const scores = await storedFile(stored.page, 'Highscore.dat');
  const settings = await storedFile(stored.page, 'Zandrel.ini');
  check(scores && scores.equals(stored.scores) && settings && settings.equals(stored.settings),
    'the saved table and settings are as they were');
}

// The page where the program cannot come or cannot run: a message in place of the picture,
// never "Loading" for ever nor "The game has ended". Each page in a browser context of its own,
// where no service worker of the page runs: one that an earlier page registered fetches and
// keeps the program itself (request interception never sees a worker's fetches), and would
// serve it past the refusal.
async function failuresShown(browser, url, pictures) {
  console.log('== failures are shown on the page');
  const failing = async (what, prepare, provoke) => {
    const context = await browser.createBrowserContext();
    let shown = null;
    try {
      const { page } = await openPage(context, prepare && prepare.inPage);
      if (prepare && prepare.refuse) {
        await page.setRequestInterception(true);
        page.on('request', (request) => (request.url().endsWith(prepare.refuse)
          ? request.respond({ status: 404, body: '' }) : request.continue()));
      }
      await page.goto(url);
      if (provoke) await provoke(page);
      shown = await waitForOverlay(page);
      await page.screenshot({ path: path.join(outDir, String(++shots).padStart(2, '0') + '-failure.png') });
    } finally {
      // With its page, and its service worker where one is still installing: Chromium may
      // have ended that session by itself.
      await context.close().catch(() => {});
    }
    check(shown && shown.text !== ENDED && what.test(shown.text) && shown.focused,
      'the page shows ' + what + ' with its button in focus: ' + JSON.stringify(shown && shown.text));
  };
  await failing(/zandrel\.js/, { refuse: '/zandrel.js' });
  await failing(/zandrel\.wasm: 404/, { refuse: '/zandrel.wasm' });
  // A browser whose canvas gives no drawing context: the game cannot start.
  await failing(/./, { inPage: () => { HTMLCanvasElement.prototype.getContext = () => null; } });
  // The browser stops giving frames in the middle of the game.
  await failing(/no more frames/, null, async (page) => {
    await waitForGame(page);
    await shotUntil(page, 'before-failure', pictures.isTitle1);
    await page.evaluate(() => {
      window.requestAnimationFrame = () => { throw new Error('the browser gives no more frames'); };
    });
  });
}

// --- the page as an app: compressed, offline after one visit, installable, updated, zipped ----

// The files of a build as its service worker names them (sw.js), and the build's version.
function buildOf(dir) {
  const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const build = JSON.parse(/const BUILD = (\{[\s\S]*?\n\});/.exec(worker)[1]);
  return { version: build.version, files: Object.keys(build.files) };
}

// One GET as it comes over the wire: status, headers and the bytes still encoded.
function getRaw(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, bytes: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// Every file of the page from the score service with each encoding a browser may accept: the
// copy compressed at build time comes, marked as such, and unpacks to the file itself. The bytes
// transferred per encoding are the page's download on a first visit.
async function transferSizes(serviceUrl) {
  console.log('== the page\'s download with each encoding, from zandrel-scores --web');
  const zlib = require('zlib');
  const names = [...buildOf(webDir).files, 'sw.js'];
  const encodings = [
    { label: 'brotli', accept: 'br, gzip, deflate', encoding: 'br', unpack: zlib.brotliDecompressSync },
    { label: 'gzip', accept: 'gzip, deflate', encoding: 'gzip', unpack: zlib.gunzipSync },
    { label: 'none', accept: '', encoding: undefined, unpack: (bytes) => bytes },
  ];
  const sizes = {};
  for (const { label, accept, encoding, unpack } of encodings) {
    sizes[label] = 0;
    const wrong = [];
    for (const name of names) {
      const answer = await getRaw(new URL(name, serviceUrl), accept ? { 'Accept-Encoding': accept } : {});
      sizes[label] += answer.bytes.length;
      const packed = /\.(html|js|css|txt|webmanifest|wasm)$/.test(name);
      const compressed = packed ? encoding : undefined;
      const alike = answer.status === 200 && answer.headers['content-encoding'] === compressed &&
        (!packed || answer.headers.vary === 'Accept-Encoding') &&
        (compressed ? unpack(answer.bytes) : answer.bytes).equals(fs.readFileSync(path.join(webDir, name)));
      if (!alike) wrong.push(name + ' (' + answer.status + ', ' + answer.headers['content-encoding'] + ')');
      if (name.endsWith('.wasm') && answer.headers['content-type'] !== 'application/wasm') wrong.push(name + ' as ' + answer.headers['content-type']);
    }
    check(wrong.length === 0, 'with ' + label + ' every file comes as the build wrote it' + (wrong.length ? ': ' + wrong.join(', ') : ''));
  }
  console.log('   the page transfers ' + (sizes.brotli / 1e6).toFixed(2) + ' MB with Brotli, ' +
    (sizes.gzip / 1e6).toFixed(2) + ' MB with gzip, ' + (sizes.none / 1e6).toFixed(2) + ' MB uncompressed');
  check(sizes.brotli <= 1.5e6, 'at most 1.5 MB with Brotli');
  check(sizes.gzip <= 1.8e6, 'at most 1.8 MB with gzip');
  return sizes;
}

// Notes in the page when the game has shown its first picture (the loading bar goes), in
// milliseconds after the navigation began. Runs before the page's own scripts, and watches the
// whole document from its start: a kept program may show its picture before the page has been
// parsed to its end.
function recordFirstFrame() {
  new MutationObserver((changes, observer) => {
    if (!changes.some((change) => change.target.id === 'loading' && change.target.hidden)) return;
    window.firstFrameAt = performance.now();
    observer.disconnect();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
}

async function firstFrameAt(page) {
  await waitForGame(page);
  return page.evaluate(() => window.firstFrameAt);
}

// Whether the page's service worker has taken over with every file of build `version` kept.
async function keptBuild(page, version) {
  return page.waitForFunction(async (cacheName) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== 'activated') return false;
    if (!(await caches.keys()).includes(cacheName)) return false;
    return Boolean(await (await caches.open(cacheName)).match('.complete'));
  }, { timeout: PATIENCE_SECONDS * 1000, polling: 250 }, 'zandrel-' + version).then(() => true, () => false);
}

// A page served by the score service, with room for the online table beside the picture at one
// game pixel per screen pixel.
async function openServedPage(browser, prepare) {
  const opened = await openPage(browser, prepare);
  await opened.page.setViewport({ width: 1000, height: 600, deviceScaleFactor: 1, hasTouch: true });
  return opened;
}

const LATER_VISITS = 3;
const LATER_VISIT_PAUSE_MS = 2000;

// The page served by the score service, in a browser of its own that has never seen it (not a
// private one, where Chromium installs nothing): after one visit its files are kept, and later
// visits start from them; the manifest is valid and Chromium offers to install the page; with
// the network off another visit plays a round whose entry is kept, and the online table says
// it cannot be reached. Returns the times to the first picture.
async function offlineAfterOneVisit(launchBrowser, serviceUrl, pictures) {
  console.log('== the page as an app: kept after one visit, installable, playing offline');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-chromium-'));
  const browser = await launchBrowser(profile);
  const times = {};
  try {
    let { page, problems } = await openServedPage(browser, recordFirstFrame);
    await page.goto(serviceUrl);
    times.firstVisitMs = await firstFrameAt(page);
    await page.waitForSelector('#online', { visible: true, timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
    check(await keptBuild(page, buildOf(webDir).version), 'after one visit every file of the build is kept');
    await page.close();

    // Later visits come after the first one's work has ended (its page closed, the program it
    // compiled optimised, the kept files written): each after a pause, the median of three.
    const laterVisits = [];
    for (let visit = 0; visit < LATER_VISITS; ++visit) {
      if (visit > 0) await page.close();
      await sleep(LATER_VISIT_PAUSE_MS);
      ({ page, problems } = await openServedPage(browser, recordFirstFrame));
      await page.goto(serviceUrl);
      laterVisits.push(await firstFrameAt(page));
    }
    times.laterVisitsMs = laterVisits;
    times.secondVisitMs = [...laterVisits].sort((a, b) => a - b)[LATER_VISITS >> 1];
    console.log('   the first picture ' + times.firstVisitMs.toFixed(0) + ' ms after the navigation on the first visit, ' +
      times.secondVisitMs.toFixed(0) + ' ms on a later one (' + laterVisits.map((ms) => ms.toFixed(0)).join(', ') + ')');
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the second visit starts from the kept files');
    check(await page.evaluate(async () => (await window.keptProgram) instanceof WebAssembly.Module &&
      !performance.getEntriesByType('resource').some((entry) => /\/zandrel\.wasm$/.test(entry.name))),
    'it compiles the program from the kept copy as the page begins, without a request for it');
    const early = await page.evaluate(async () => {
      const files = await window.keptFiles;
      const stored = await new Promise((resolve) => {
        const open = indexedDB.open('/zandrel');
        open.onsuccess = () => {
          const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => {
            open.result.close();
            resolve(keys.result);
          };
        };
      });
      return { read: Array.isArray(files) ? files.map(([name]) => name) : null, stored };
    });
    check(early.read !== null && early.read.includes('/zandrel/Zandrel.ini') &&
      JSON.stringify(early.read) === JSON.stringify(early.stored),
    'and reads the saved files as it begins, every one of them: ' + JSON.stringify(early));
    const session = await page.createCDPSession();
    const { errors, data } = await session.send('Page.getAppManifest');
    const manifest = data ? JSON.parse(data) : {};
    check(errors.length === 0 && manifest.name === 'Zandrel' && manifest.display === 'fullscreen' &&
      manifest.orientation === 'landscape' && manifest.icons.some((icon) => icon.sizes === '256x256') &&
      /Unterwasserwelt/.test(manifest.translations.de.description),
    'the manifest is valid: the name, full screen, landscape, the icons, both languages' + (errors.length ? ': ' + JSON.stringify(errors) : ''));
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium reports the page installable' +
      (installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''));
    await session.detach();
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
    await page.close();

    ({ page, problems } = await openServedPage(browser));
    await page.setOfflineMode(true);
    await page.goto(serviceUrl);
    await waitForGame(page);
    // The name typed as a phone's keyboard types it: text put into the page's name field.
    const typedName = 'J\u00fcrgen M\u00fc\u00df';
    check(await playToTable(page, pictures, typedName, 'offline', '', true),
      'with the network off the game starts, takes a name typed as text input, and plays a round to the table');
    const scores = await storedFile(page, 'Highscore.dat');
    check(scores && occurrences(scores, Buffer.from(typedName, 'latin1')) === 1,
      'the round\'s entry is kept in Highscore.dat, with the whole name typed as text');
    await page.waitForSelector('#online', { visible: true, timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
    const table = await page.$eval('#online', (panel) => ({
      shown: !panel.hidden,
      said: document.getElementById('online-status').textContent,
      offered: !document.getElementById('online-offer').hidden,
    }));
    check(table.shown && table.said === 'Die Online-Bestenliste ist nicht erreichbar.' && !table.offered,
      'the online table says that it cannot be reached, and offers nothing: ' + JSON.stringify(table));
    await page.close();
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return times;
}

// The next visit in a browser context after PAGE: its tab opens before PAGE closes. Chromium
// takes a context's window down with its last tab, and a tab asked for while that goes on fails
// to open ("Session with given id not found"), as it did on a loaded two-core machine.
async function nextVisit(context, page) {
  const next = await openPage(context);
  await page.close();
  return next;
}

// The zip for game portals, unpacked and served under a sub-path as a portal does: index.html at
// its root, few files, the licences, only relative addresses; a whole cycle plays there and the
// files are saved, with no online table. Then a new build is put in its place: the visit after it
// still shows the kept build while the new one is fetched, and the next shows the new build,
// whose files alone are then kept.
const MARK_SECTION = 'zandrel-test-build';
async function portalZipAndNewBuild(browser, pictures) {
  console.log('== the zip for game portals, under a sub-path');
  const first = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-portal-'));
  const second = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-next-'));
  execFileSync('python3', ['-m', 'zipfile', '-e', path.join(webDir, 'zandrel-web.zip'), first]);
  const names = fs.readdirSync(first, { recursive: true }).filter((name) => fs.statSync(path.join(first, name)).isFile());
  check(names.includes('index.html') && names.includes('NOTICES.txt') && names.length < 100,
    'index.html at the root of the zip, the licences beside it, ' + names.length + ' files in all');
  const absolute = [];
  for (const name of names.filter((file) => /\.(html|css|webmanifest)$/.test(file))) {
    const text = fs.readFileSync(path.join(first, name), 'utf8');
    for (const [, ...found] of text.matchAll(/(?:src|href)="([^"]*)"|url\(([^)]*)\)|"(?:src|start_url|scope|id)":\s*"([^"]*)"/g)) {
      const address = found.find((each) => each !== undefined);
      if (/^(\/|[a-z][a-z\d+.-]*:)/i.test(address)) absolute.push(name + ': ' + address);
    }
  }
  check(absolute.length === 0, 'every address in the page is relative' + (absolute.length ? ': ' + absolute.join(', ') : ''));

  const server = await serve(first, '/html/1234567/');
  const url = 'http://127.0.0.1:' + server.address().port + '/html/1234567/';
  const context = await browser.createBrowserContext();
  try {
    let { page, problems } = await openPage(context);
    await page.goto(url);
    await waitForGame(page);
    check(await playToTable(page, pictures, 'Portal', 'portal'), 'a round played to the table there');
    const scores = await storedFile(page, 'Highscore.dat');
    check(scores && occurrences(scores, 'Portal') === 1, 'the table is saved');
    await hold(page, 'Space');
    check(await shotUntil(page, 'portal-title-again', pictures.isTitle1), 'Space: the title again');
    check(await page.$eval('#online', (panel) => panel.hidden), 'no online table where no score service answers');
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
    const kept = buildOf(first).version;
    check(await keptBuild(page, kept), 'its files are kept');
    ({ page, problems } = await nextVisit(context, page));

    console.log('== a new build in place of the kept one');
    // The next build: the page changed, and its service worker written as the build writes it.
    for (const name of names) fs.copyFileSync(path.join(first, name), path.join(second, name));
    const marker = '<meta name="zandrel-test-build" content="next">';
    fs.writeFileSync(path.join(second, 'index.html'),
      fs.readFileSync(path.join(first, 'index.html'), 'utf8').replace('<head>', '<head>\n' + marker));
    // Its program too: a custom section, which the compiler keeps and the game never reads.
    const section = Buffer.concat([Buffer.from([MARK_SECTION.length]), Buffer.from(MARK_SECTION), Buffer.from('next')]);
    fs.appendFileSync(path.join(second, 'zandrel.wasm'), Buffer.concat([Buffer.from([0, section.length]), section]));
    const repository = path.join(__dirname, '../..');
    execFileSync('cmake', ['-DFOLDER=' + second, '-DFILES=' + buildOf(first).files.join(','),
      '-DTEMPLATE=' + path.join(repository, 'web/sw.js.in'), '-P', path.join(repository, 'cmake/WebServiceWorker.cmake')]);
    const next = buildOf(second).version;
    server.folder = second;
    const isNext = (visited) => visited.evaluate(() => document.querySelector('meta[name="zandrel-test-build"]') !== null);
    const programIsNext = (visited) => visited.evaluate(async (name) =>
      WebAssembly.Module.customSections(await window.keptProgram, name).length === 1, MARK_SECTION);

    await page.goto(url);
    await waitForGame(page);
    check(!(await isNext(page)) && !(await programIsNext(page)) && (await shotUntil(page, 'kept-build-title', pictures.isTitle1)),
      'the visit after the new build starts the kept one at once, its program too');
    check(await keptBuild(page, next), 'meanwhile the new build is fetched, checked and takes over');
    ({ page, problems } = await nextVisit(context, page));
    await page.goto(url);
    await waitForGame(page);
    check(await isNext(page) && await programIsNext(page) && (await shotUntil(page, 'new-build-title', pictures.isTitle1)),
      'the next visit shows the new build, with its program');
    const onlyNext = await page.waitForFunction(async (cacheName) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === cacheName;
    }, { timeout: PATIENCE_SECONDS * 1000, polling: 250 }, 'zandrel-' + next).then(() => true, () => false);
    check(onlyNext, 'and only the new build\'s files are kept');
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
    await page.close();
  } finally {
    await context.close();
    server.close();
    fs.rmSync(first, { recursive: true, force: true });
    fs.rmSync(second, { recursive: true, force: true });
  }
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(path.resolve(webDir), '/games/zandrel/');
  const origin = 'http://127.0.0.1:' + server.address().port;
  const url = origin + '/games/zandrel/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-chromium-'));
  // The closed network here refuses Chromium's own connections: none are made. The browser's
  // language chooses the game's and the page's: German for the whole game, English after it.
  // Without Debian's chromium-l10n a headless Chromium takes navigator.languages from
  // --accept-lang only, so both name the language.
  const launch = (language, userDataDir) => puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--lang=' + language, '--accept-lang=' + language + ',' + language.split('-')[0]],
  });
  const browser = await launch('de-DE', profile);
  const figures = {};
  try {
    const { page, problems } = await openPage(browser);

    const title1 = rgbOfDib(path.join(assetsDir, 'Title1.dib'));
    const title2 = rgbOfDib(path.join(assetsDir, 'Title2.dib'));
    const namePicture = rgbOfDib(path.join(assetsDir, 'Name.dib'));

    console.log('== the title, name entry and a round with keyboard and mouse');
    await page.goto(url);
    await waitForGame(page);
    check(await page.$eval('#controls p', (p) => document.documentElement.lang === 'de' &&
      p.textContent.startsWith('Maus zielt') && p.textContent.includes('O Optionen')),
    'in a German browser the page speaks German, and names the options\' key');
    const head = await page.evaluate(() => ({
      policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
      viewport: document.querySelector('meta[name="viewport"]')?.content,
    }));
    check(head.policy && head.policy.startsWith(POLICY), 'the page ships its security policy: ' + head.policy);
    check(!/user-scalable|maximum-scale/.test(head.viewport), 'the page lets the reader zoom: ' + head.viewport);
    // The font and the libraries inside zandrel.wasm ask for their notices beside every copy.
    const notices = await page.evaluate(async () => {
      const link = document.querySelector('a[href="NOTICES.txt"]');
      return link && (await fetch(link.href)).text();
    });
    const fontNotice = fs.readFileSync(path.join(__dirname, '../../packaging/notices/LiberationSans.txt'), 'utf8');
    check(notices && notices.includes(fontNotice) && notices.includes('SDL2_ttf') && notices.includes('FreeType Project'),
      'the page links the notices: the font\'s licence in full, SDL2 and FreeType');
    const size = await page.$eval('#canvas', (canvas) => [canvas.clientWidth, canvas.clientHeight]);
    check(size[0] === 640 && size[1] === 480, 'the picture is shown at 640x480 in an 800x600 window: ' + size);
    const isTitle1 = (rgb) => alike(rgb, title1) > 0.99;
    const isTitle2 = (rgb) => alike(rgb, title2) > 0.99;
    check(await shotUntil(page, 'title', isTitle1), 'the first title picture appears in its colours');

    // Tab leads through the licences link and the recordings button to the full screen button,
    // which shows its focus; Space presses it and goes no further: the title stays. Then the
    // picture has the keys again.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const button = await page.evaluate(() => {
      const focused = document.activeElement;
      return { id: focused.id, outline: getComputedStyle(focused).outlineStyle };
    });
    check(button.id === 'fullscreen' && button.outline !== 'none',
      'Tab three times: the full screen button has the focus, with a visible ring: ' + JSON.stringify(button));
    await hold(page, 'Space');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
    const fullscreen = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    await waitFrames(page, 30);
    check(fullscreen === 'stage' && isTitle1(await shot(page)),
      'Space on it: the page fills the screen, and the game does not see the key: ' + fullscreen);
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    check(await page.evaluate(() => document.activeElement.id) === 'canvas', 'then the picture has the focus again');

    await hold(page, 'Space');
    check(await shotUntil(page, 'second-title', isTitle2), 'Space: the second title picture');
    check(await pressUntil(page, 'name-entry', () => hold(page, 'Space'), (rgb) => alike(rgb, namePicture) > 0.95),
      'Space: name entry');
    const nameEmpty = lastShot;
    await typeText(page, PLAYER);
    check(await shotUntil(page, 'name-typed', (rgb) => alike(rgb, nameEmpty, NAME_BOX) < 0.9), 'the typed name appears');
    const nameTyped = lastShot;
    await hold(page, 'Enter');
    check(await shotUntil(page, 'round', (rgb) => alike(rgb, nameTyped) < 0.5), 'Enter: the round appears');
    const roundStart = await steadyShot(page, 'round', MAGAZINE);

    await page.mouse.move(320, 200);
    const afterClick = await cartridgesAfterOnePress(page, roundStart, 'one-click', () => page.mouse.click(300, 200));
    check(afterClick === 7, 'one click fires one shot: 7 cartridges left, ' + afterClick + ' shown');
    check(await fireUntilEmpty(page, roundStart, 'magazine-empty', (i) => page.mouse.click(310 + 10 * i, 200), 7),
      'left clicks empty the magazine');
    await page.mouse.click(320, 200, { button: 'right' });
    const refilled = (rgb) => alike(rgb, roundStart, MAGAZINE) > 0.9;
    check(await shotUntil(page, 'magazine-refilled', refilled), 'a right click refills it');

    // Three quiet seconds of the round: the game's own frames and their cost.
    await page.evaluate(() => Module._zandrel_frame_costs_reset());
    const measuredFrom = Date.now();
    await sleep(3000);
    // The game's exports, called directly: ccall would wait for a suspended game to finish.
    const costs = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._zandrel_frame_costs_report())));
    figures.frameCost = costs;
    figures.framesPerSecond = costs.frames / ((Date.now() - measuredFrom) / 1000);
    console.log('   frame cost over ' + costs.frames + ' frames: mean ' + costs.meanMs.toFixed(3) +
      ' ms, median ' + costs.medianMs.toFixed(3) + ' ms, 95th percentile ' + costs.p95Ms.toFixed(3) +
      ' ms; ' + figures.framesPerSecond.toFixed(1) + ' frames a second');
    check(figures.framesPerSecond > 50 && figures.framesPerSecond < 62, 'the round runs at 60 frames a second');

    await hold(page, 'F12');
    const hasYellow = (rgb) => countPixels(rgb, (r, g, b) => r > 180 && g > 180 && b < 90) > 200;
    check(await shotUntil(page, 'high-scores', hasYellow), 'F12: the table, with an entry in yellow');
    const table = await steadyShot(page, 'high-scores', { x: 0, y: 200, w: 640, h: 280 });
    let scores = await storedFile(page, 'Highscore.dat');
    check(scores && scores.length === 188 && occurrences(scores, Buffer.from(PLAYER, 'latin1')) === 1,
      'Highscore.dat (188 bytes) holds the name in IndexedDB, in Windows-1252');
    // The round just played, saved from the page: scripts/test-web has the native build verify
    // it, and the page plays it again below.
    const recording = await saveNewestRecording(page, 'chromium-round.zrec');
    check(recording !== null, 'the page lists the round\'s recording and saves it: ' + recording);
    // The table is the one the game draws for it and the round just played (tests/replay's
    // zandrel-replay draws it natively): the name with its umlaut, the round's result under it.
    if (process.env.ZANDREL_REPLAY_TOOL && recording && scores) {
      const tableFile = path.join(outDir, 'Highscore.dat');
      const expected = path.join(outDir, 'expected-table.ppm');
      fs.writeFileSync(tableFile, scores);
      execFileSync(process.env.ZANDREL_REPLAY_TOOL, ['--table-picture', tableFile, 'de', recording, expected]);
      const same = alike(table, rgbOfPng(expected));
      check(same > 0.999, 'the table shows the name and the round\'s result line as the game draws them: ' +
        (100 * same).toFixed(2) + '% of the pixels alike');
    }
    // The seconds its video took to make, beside the round's own.
    if (recording) figures.clipSeconds = await watchKeptRound(browser, url, roundStart, PLAYER);
    await page.bringToFront();
    await hold(page, 'Space');
    check(await shotUntil(page, 'title-again', isTitle1), 'Space: the title again');
    // Every score so far is 0; a stored table with a score of the test's own shows that the game
    // reads the table from the browser's storage, not just its defaults.
    const storedTable = Buffer.from(scores);
    storedTable.writeInt32LE(4321, 8 + 4 * 36 + 32);
    await replaceStoredFile(page, 'Highscore.dat', storedTable);

    console.log('== a reload keeps the name and the table');
    // The program held back until the page has read the saved files, as on a quick visit from
    // the kept files.
    const filesRead = () => page.evaluate(() => Promise.resolve(window.keptFiles).then(() => true));
    const holdBack = (request) => (request.url().endsWith('/zandrel.wasm')
      ? filesRead().catch(() => {}).then(() => request.continue()) : request.continue());
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', holdBack);
    await page.reload();
    await waitForGame(page);
    page.off('request', holdBack);
    await page.setRequestInterception(false);
    await page.setBypassServiceWorker(false);
    const settings = await storedFile(page, 'Zandrel.ini');
    check(settings && settings.includes(Buffer.from('Name=' + PLAYER, 'utf8')), 'Zandrel.ini holds the name, in UTF-8: ' +
      (settings && JSON.stringify(settings.toString('utf8'))));
    check(await shotUntil(page, 'title-after-reload', isTitle1), 'the title');
    await hold(page, 'Space');
    check(await shotUntil(page, 'second-title-after-reload', isTitle2), 'Space: the second title picture');
    check(await pressUntil(page, 'name-after-reload', () => hold(page, 'Space'),
      (rgb) => alike(rgb, nameTyped, NAME_BOX) > 0.99), 'Space: name entry shows the remembered name');
    await hold(page, 'Enter');
    check(await shotUntil(page, 'round-after-reload', (rgb) => alike(rgb, nameTyped) < 0.5), 'Enter: a round');
    await steadyShot(page, 'round-after-reload', MAGAZINE);
    await hold(page, 'F12');
    const isStoredTable = (rgb) => alike(rgb, table, LAST_SCORE) < 0.95 && alike(rgb, table) > 0.95;
    check(await shotUntil(page, 'high-scores-after-reload', isStoredTable),
      'F12: the stored table, whose 4321 a score of 0 does not replace');
    scores = await storedFile(page, 'Highscore.dat');
    check(scores && scores.equals(storedTable), 'which the game saved again byte for byte');

    // Where a score service answers, the second picture's panel has a row for today's round:
    // the picture above the panel is the same.
    const isTitle2WithDaily = (rgb) => alike(rgb, title2, ABOVE_THE_PANEL) > 0.99 && alike(rgb, title2) < 0.99;
    const pictures = { isTitle1, isTitle2, isTitle2WithDaily, isNameEntry: (rgb) => alike(rgb, namePicture) > 0.95, hasYellow };
    await storageThatFails(browser, url, pictures, { page, scores: storedTable, settings });
    await page.bringToFront();

    console.log('== touch');
    await touch(page, [[320, 240]]);
    check(await shotUntil(page, 'touch-title', isTitle1), 'a tap on the table: the title');
    await touch(page, [[320, 240]]);
    check(await shotUntil(page, 'touch-second-title', isTitle2), 'a tap: the second title picture');
    check(await pressUntil(page, 'touch-name-entry', () => touch(page, [[320, 240]]),
      (rgb) => alike(rgb, nameTyped, NAME_BOX) > 0.99), 'a tap: name entry with the name kept');
    await touch(page, [[320, 240]]);
    check(await shotUntil(page, 'touch-round', (rgb) => alike(rgb, nameTyped) < 0.5), 'a tap: the round');
    const touchRound = await steadyShot(page, 'touch-round', MAGAZINE);
    const afterTap = await cartridgesAfterOnePress(page, touchRound, 'one-tap', () => touch(page, [[200, 150]]));
    check(afterTap === 7, 'one tap fires one shot: 7 cartridges left, ' + afterTap + ' shown');
    check(await fireUntilEmpty(page, touchRound, 'touch-magazine-empty', (i) => touch(page, [[220 + 20 * i, 150]]), 7),
      'taps empty the magazine');
    await touch(page, [[300, 200], [400, 200]]);
    check(await shotUntil(page, 'touch-magazine-refilled', (rgb) => alike(rgb, touchRound, MAGAZINE) > 0.9),
      'a two-finger tap reloads');

    console.log('== the site\'s data cleared while playing');
    const warnings = [];
    page.on('console', (message) => {
      if (/a file could not be saved/.test(message.text())) warnings.push(message.text());
    });
    const session = await page.createCDPSession();
    await session.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await session.detach();
    // Cleared once the browser lists no database of the site: the game's is closed then.
    await page.waitForFunction(async () => (await indexedDB.databases()).length === 0,
      { timeout: PATIENCE_SECONDS * 1000 }).catch(() => {});
    await hold(page, 'F12');
    check(await shotUntil(page, 'last-table', hasYellow), 'F12: the table');
    check(/nicht mehr gespeichert/.test(await noticeLine(page, /gespeichert/)), 'the page says that the table could not be saved');

    console.log('== Escape at the second title picture ends the game');
    await hold(page, 'Space');
    check(await shotUntil(page, 'last-title', isTitle1), 'Space: the title');
    await hold(page, 'Escape');
    check(await shotUntil(page, 'last-second-title', isTitle2), 'Escape: the second title picture');
    // Pressed until the page says so: the picture waits before it looks at the keys.
    const endedDeadline = Date.now() + PATIENCE_SECONDS * 1000;
    while (!(await overlay(page)) && Date.now() < endedDeadline) {
      await hold(page, 'Escape', 300);
      await page.waitForSelector('#ended', { visible: true, timeout: 3000 }).catch(() => {});
    }
    await page.screenshot({ path: path.join(outDir, String(++shots).padStart(2, '0') + '-ended.png') });
    const ended = await overlay(page);
    check(ended && ended.text === ENDED && ended.role === 'alert' && ended.focused,
      'Escape: the page says that the game has ended, as an alert with its button in focus: ' + JSON.stringify(ended));
    check(warnings.length === 1, 'the failed writes (the table, then the name) were told once: ' + warnings.length);
    const refused = await page.evaluate(() => window.refusedByPolicy);
    check(refused.length === 0, 'the security policy refused nothing' + (refused.length ? ': ' + refused.join(' | ') : ''));
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));

    await failuresShown(browser, url, pictures);
    check(await page.$eval('#online', (element) => element.hidden),
      'on a static host, where no score service answers, the page shows no online table');
    if (scoresUrl) await onlineTable(browser, scoresUrl, pictures, roundStart);
    await padCycle(browser, url, pictures, rgbOfDib(path.join(assetsDir, 'HighScore.dib')));
    if (scoresUrl) {
      figures.transferBytes = await transferSizes(scoresUrl);
      Object.assign(figures, await offlineAfterOneVisit((dir) => launch('de-DE', dir), scoresUrl, pictures));
    }
    await portalZipAndNewBuild(browser, pictures);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  console.log('== in an English browser: the page and the pictures in English');
  const englishProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-chromium-'));
  const englishBrowser = await launch('en-US', englishProfile);
  try {
    const page = await englishBrowser.newPage();
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
    await page.goto(url);
    await waitForGame(page);
    check(await page.$eval('#controls p', (p) => document.documentElement.lang === 'en' &&
      p.textContent.startsWith('Mouse aims')), 'the page speaks English');
    const [title1, title2, namePicture] = ['Title1', 'Title2', 'Name'].map(
      (name) => rgbOfTranslatedPicture(assetsDir, name + '.en'));
    check(await shotUntil(page, 'en-title', (rgb) => alike(rgb, title1) > 0.99), 'the English title picture');
    await hold(page, 'Space');
    check(await shotUntil(page, 'en-second-title', (rgb) => alike(rgb, title2) > 0.99),
      'Space: the English second title picture');
    // O opens the options over it; down, right: German at once; up, left: the volume a step
    // down; Escape closes them, the second picture speaks German, and the settings keep both.
    check(await pressUntil(page, 'en-options', () => hold(page, 'o'), (rgb) => alike(rgb, title2) < 0.99),
      'O: the options');
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft']) await step(page, key);
    await hold(page, 'Escape');
    const germanTitle2 = rgbOfDib(path.join(assetsDir, 'Title2.dib'));
    check(await shotUntil(page, 'en-options-closed', (rgb) => alike(rgb, germanTitle2) > 0.99),
      'Escape: the second title picture, now in German');
    const settings = await settingsHolding(page, ['Language=de', 'Volume=9']);
    check(/^Language=de\r?$/m.test(settings) && /^Volume=9\r?$/m.test(settings),
      'Zandrel.ini keeps the language and the volume chosen: ' + JSON.stringify(settings));
    // The controls page by keyboard: fire's first key becomes F, and a round fires with it. O,
    // the options; down to Controls (the fifth item), Enter; down to fire, Enter, and F;
    // Escape, Escape: the picture again.
    check(await pressUntil(page, 'de-options', () => hold(page, 'o'), (rgb) => alike(rgb, germanTitle2) < 0.99),
      'O: the options again');
    for (const key of [...Array(4).fill('ArrowDown'), 'Enter', ...Array(8).fill('ArrowDown'), 'Enter', 'f', 'Escape']) {
      await step(page, key);
    }
    await hold(page, 'Escape');
    check(await shotUntil(page, 'de-controls-closed', (rgb) => alike(rgb, germanTitle2) > 0.99),
      'Escape, Escape: the second title picture');
    const bound = await settingsHolding(page, ['Fire1=F']);
    check(/^Fire1=F\r?$/m.test(bound), 'Zandrel.ini keeps fire on F, by SDL\'s name: ' + JSON.stringify(bound));
    const germanName = rgbOfDib(path.join(assetsDir, 'Name.dib'));
    check(await pressUntil(page, 'de-name-entry', () => hold(page, 'Space'),
      (rgb) => alike(rgb, germanName) > 0.95), 'Space: name entry, in German');
    await typeText(page, 'Eve');
    await hold(page, 'Enter');
    check(await shotUntil(page, 'de-rebound-round', (rgb) => alike(rgb, germanName) < 0.5), 'Enter: a round');
    const reboundStart = await steadyShot(page, 'de-rebound-round', MAGAZINE);
    const afterF = await cartridgesAfterOnePress(page, reboundStart, 'de-rebound-shot', () => hold(page, 'f', 100));
    check(afterF === 7, 'one press of F, bound to fire, fires one shot: 7 cartridges left, ' + afterF + ' shown');
    await hold(page, 'Control', 100);
    await waitFrames(page, 30);
    check(cartridgesLeft(await shot(page), reboundStart) === 7, 'Ctrl, bound to fire no more, fires nothing');
    await hold(page, 'F12');
    const tablePicture = rgbOfDib(path.join(assetsDir, 'HighScore.dib'));
    check(await shotUntil(page, 'de-rebound-table', (rgb) => alike(rgb, tablePicture, { x: 0, y: 0, w: 640, h: 200 }) > 0.9),
      'F12: the table');
  } finally {
    await englishBrowser.close();
    server.close();
    fs.rmSync(englishProfile, { recursive: true, force: true });
  }

  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');

  console.log(passed + ' passed, ' + failed + ' failed');
  process.exitCode = failed ? 1 : 0;
}

// An error that stops the test ends it: the static host, or a browser still open, would keep Node
// running for ever.
main().catch((error) => {
  console.error(error);
  process.exit(1);
});
