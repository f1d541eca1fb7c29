// The browser version in a real browser: serves build-web/ on 127.0.0.1, drives Debian's
// Chromium headless through a whole game with keyboard, mouse and touch, reloads the page to see
// that the name and the table were kept, and measures the page's frame cost. Screenshots of every
// step land in build-web/test-output/.
//
//   node tests/web/browser-test.js BUILD_WEB_DIR NATIVE_ASSETS_DIR
// (scripts/test-web installs puppeteer-core and runs it.)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webDir, assetsDir] = process.argv.slice(2);
const outDir = path.join(webDir, 'test-output');
const PLAYER = 'Puppet';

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
};

// Serves the folder under a sub-path, as any static host would: the page must not care where.
function serve(dir, base) {
  const server = http.createServer((request, response) => {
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

async function shot(page, name) {
  const file = path.join(outDir, String(++shots).padStart(2, '0') + '-' + name + '.png');
  const canvas = await page.$('#canvas');
  await canvas.screenshot({ path: file });
  return rgbOfPng(file);
}

// Keys are held a little, as a player does: the screens poll whether a key is down.
async function hold(page, key, ms = 150) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

async function waitForGame(page) {
  await page.waitForSelector('#loading', { hidden: true, timeout: 60000 });
}

// A file as the page keeps it in IndexedDB (platform/web/host.js), or null.
async function storedFile(page, name) {
  const bytes = await page.evaluate((file) => new Promise((resolve) => {
    const open = indexedDB.open('/zandrel');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/zandrel/' + file);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), name);
  return bytes && Buffer.from(bytes);
}

function occurrences(buffer, text) {
  let count = 0;
  for (let at = buffer.indexOf(text); at >= 0; at = buffer.indexOf(text, at + 1)) count += 1;
  return count;
}

// The eight cartridges stand at the bottom right of a round's picture.
const MAGAZINE = { x: 544, y: 399, w: 96, h: 80 };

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

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(path.resolve(webDir), '/games/zandrel/');
  const url = 'http://127.0.0.1:' + server.address().port + '/games/zandrel/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-chromium-'));
  // The closed network here refuses Chromium's own connections: none are made.
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const figures = {};
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    // One game pixel per screen pixel, and a touch screen besides mouse and keyboard.
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true });

    const title1 = rgbOfDib(path.join(assetsDir, 'Title1.dib'));
    const title2 = rgbOfDib(path.join(assetsDir, 'Title2.dib'));
    const namePicture = rgbOfDib(path.join(assetsDir, 'Name.dib'));

    console.log('== the title, name entry and a round with keyboard and mouse');
    await page.goto(url);
    await waitForGame(page);
    const size = await page.$eval('#canvas', (canvas) => [canvas.clientWidth, canvas.clientHeight]);
    check(size[0] === 640 && size[1] === 480, 'the picture is shown at 640x480 in an 800x600 window: ' + size);
    await sleep(1500);
    check(alike(await shot(page, 'title'), title1) > 0.99, 'the first title picture appears in its colours');
    await hold(page, 'Space');
    await sleep(2500);
    check(alike(await shot(page, 'second-title'), title2) > 0.99, 'Space: the second title picture');
    await hold(page, 'Space');
    await sleep(2000);
    const nameEmpty = await shot(page, 'name-entry');
    check(alike(nameEmpty, namePicture) > 0.95, 'Space: name entry');
    await page.keyboard.type(PLAYER, { delay: 100 });
    await sleep(300);
    const nameTyped = await shot(page, 'name-typed');
    check(alike(nameTyped, nameEmpty) < 0.995, 'the typed name appears');
    await hold(page, 'Enter');
    await sleep(2200);
    const roundStart = await shot(page, 'round');
    check(alike(roundStart, nameTyped) < 0.5, 'Enter: the round appears');
    await page.evaluate(() => Module.ccall('zandrel_frame_costs_reset', null, [], []));
    const measuredFrom = Date.now();

    await page.mouse.move(320, 200);
    for (let i = 0; i < 8; i += 1) {
      await page.mouse.click(320 + 10 * i, 200);
      await sleep(120);
    }
    await sleep(200);
    const emptied = await shot(page, 'magazine-empty');
    await page.mouse.click(320, 200, { button: 'right' });
    await sleep(300);
    const refilled = await shot(page, 'magazine-refilled');
    check(alike(emptied, roundStart, MAGAZINE) < 0.5, 'eight left clicks empty the magazine');
    check(alike(refilled, roundStart, MAGAZINE) > 0.9, 'a right click refills it');

    await sleep(Math.max(0, 3000 - (Date.now() - measuredFrom)));
    const costs = JSON.parse(await page.evaluate(() => Module.ccall('zandrel_frame_costs_report', 'string', [], [])));
    const seconds = (Date.now() - measuredFrom) / 1000;
    figures.frameCost = costs;
    figures.framesPerSecond = costs.frames / seconds;
    console.log('   frame cost over ' + costs.frames + ' frames: mean ' + costs.meanMs.toFixed(3) +
      ' ms, median ' + costs.medianMs.toFixed(3) + ' ms, 95th percentile ' + costs.p95Ms.toFixed(3) +
      ' ms; ' + figures.framesPerSecond.toFixed(1) + ' frames a second');
    check(figures.framesPerSecond > 50 && figures.framesPerSecond < 62, 'the round runs at 60 frames a second');

    await hold(page, 'F12');
    await sleep(2200);
    const table = await shot(page, 'high-scores');
    check(countPixels(table, (r, g, b) => r > 180 && g > 180 && b < 90) > 200, 'F12: the table, with an entry in yellow');
    let scores = await storedFile(page, 'Highscore.dat');
    check(scores && scores.length === 188 && occurrences(scores, PLAYER) === 1,
      'Highscore.dat (188 bytes) holds the name in IndexedDB');
    await hold(page, 'Space');
    await sleep(1500);

    console.log('== a reload keeps the name and the table');
    await page.reload();
    await waitForGame(page);
    const settings = await storedFile(page, 'Zandrel.ini');
    check(settings && settings.toString('latin1').includes('Name=' + PLAYER), 'Zandrel.ini holds the name: ' +
      (settings && JSON.stringify(settings.toString('latin1'))));
    await sleep(1500);
    check(alike(await shot(page, 'title-after-reload'), title1) > 0.99, 'the title again');
    await hold(page, 'Space');
    await sleep(2500);
    await hold(page, 'Space');
    await sleep(2000);
    check(alike(await shot(page, 'name-after-reload'), nameTyped) > 0.99, 'name entry shows the remembered name');
    await hold(page, 'Enter');
    await sleep(2200);
    await hold(page, 'F12');
    await sleep(2200);
    await shot(page, 'high-scores-after-reload');
    scores = await storedFile(page, 'Highscore.dat');
    check(scores && occurrences(scores, PLAYER) === 2, 'the table keeps the first round and adds the second');

    console.log('== touch');
    await touch(page, [[320, 240]]);
    await sleep(2500);
    check(alike(await shot(page, 'touch-title'), title1) > 0.99, 'a tap on the table: the title');
    await touch(page, [[320, 240]]);
    await sleep(2500);
    check(alike(await shot(page, 'touch-second-title'), title2) > 0.99, 'a tap: the second title picture');
    await touch(page, [[320, 240]]);
    await sleep(2000);
    check(alike(await shot(page, 'touch-name-entry'), nameTyped) > 0.99, 'a tap: name entry with the name kept');
    await touch(page, [[320, 240]]);
    await sleep(2200);
    const touchRound = await shot(page, 'touch-round');
    for (let i = 0; i < 8; i += 1) {
      await touch(page, [[200 + 20 * i, 150]]);
      await sleep(100);
    }
    await sleep(200);
    const touchEmptied = await shot(page, 'touch-magazine-empty');
    await touch(page, [[300, 200], [400, 200]]);
    await sleep(300);
    const touchRefilled = await shot(page, 'touch-magazine-refilled');
    check(alike(touchEmptied, touchRound, MAGAZINE) < 0.5, 'a tap fires: eight taps empty the magazine');
    check(alike(touchRefilled, touchRound, MAGAZINE) > 0.9, 'a two-finger tap reloads');

    console.log('== Escape at the second title picture ends the game');
    await hold(page, 'F12');
    await sleep(2200);
    await hold(page, 'Space');
    await sleep(1500);
    await hold(page, 'Escape');
    await sleep(2500);
    await hold(page, 'Escape', 400);
    await page.waitForSelector('#ended', { visible: true, timeout: 5000 }).catch(() => {});
    await page.screenshot({ path: path.join(outDir, String(++shots).padStart(2, '0') + '-ended.png') });
    check(await page.$eval('#ended', (element) => !element.hidden), 'the page says that the game has ended');
    check(problems.length === 0, 'no errors in the page' + (problems.length ? ': ' + problems.join(' | ') : ''));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // The page's transfer size with gzip, as a static host would send it.
  const zlib = require('zlib');
  let gzipped = 0;
  for (const file of ['index.html', 'page.js', 'page.css', 'icon.svg', 'zandrel.js', 'zandrel.wasm']) {
    gzipped += zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 9 }).length;
  }
  figures.transferBytesGzip = gzipped;
  console.log('   the page with gzip: ' + (gzipped / 1048576).toFixed(2) + ' MiB');
  check(gzipped <= 3 * 1048576, 'the page transfers at most 3 MiB with gzip');
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');

  console.log(passed + ' passed, ' + failed + ' failed');
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
