// The browser build in headless Chromium (software WebGL 2), driven by puppeteer-core, served by
// web/serve.py as `make web-serve` serves it:
//   - each file comes compressed as the browser asks, and decodes to the build's bytes;
//   - a phone-sized touch screen: the menu is drawn, a tap on "TAP TO PLAY" starts the run, a
//     touch swipe across the block cuts it, and the frame is not blank; with --native BIN, the
//     browser's menu frame against the desktop window's; rotation; no WebGL 2;
//   - the scene's render scale under a full-resolution canvas at a 3x phone;
//   - a hidden tab mid-run: the sound is suspended;
//   - the loading bar on a slow network; a level saved in the editor survives a reload; a
//     damaged IndexedDB record neither stops a save nor loses the rest of the folder;
//   - installable and offline: manifest and icons, a start with the server gone, a new build;
//   - ?autoplay=1&levels=3: the autopilot's report shows every level completed, no wall touched.
//   - ?autoplay=1&level=CODE: a shared level code plays that one level, as on the desktop.
// usage: node browser-test.js BUILD_WEB_DIR [--native CARVEMOOR_BIN] [--measure] [--shots DIR]
// Serves the folder on the loopback only. Exits non-zero with the reason on any failure.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const root = path.resolve(args[0] || 'build/web');
const measure = args.includes('--measure');
const nativeBin = args.includes('--native') ? args[args.indexOf('--native') + 1] : null;
const shotsDir = args.includes('--shots') ? args[args.indexOf('--shots') + 1] : null;
const PHONE = {width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

// The folder served as `make web-serve` serves it (web/serve.py: the precompressed copies with
// their Content-Encoding), on a free loopback port.
function serve(dir) {
  const {spawn} = require('child_process');
  const proc = spawn('python3', [path.join(__dirname, '..', 'serve.py'), dir, '--port', '0', '--quiet'],
                     {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', d => {
      out += d;
      const m = /serving http:\/\/([^/]+)\//.exec(out);
      if (m) resolve({base: 'http://' + m[1], close: () => proc.kill()});
    });
    proc.on('exit', code => reject(new Error(`web/serve.py ${dir} exited with ${code}`)));
  });
}

// One GET with the given request headers; the body as it came over the wire.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

function fail(message) {
  throw new Error(message);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function waitForLog(page, pattern, timeoutMs, what) {
  try {
    await page.waitForFunction(p => (window.carvemoorLog || []).some(l => new RegExp(p).test(l)), {timeout: timeoutMs, polling: 50}, pattern.source);
  } catch (e) {
    const log = await page.evaluate(() => (window.carvemoorLog || []).slice(-30).join('\n'));
    fail(`${what}: no log line matching ${pattern} within ${timeoutMs} ms; the last lines:\n${log}`);
  }
}

// Engine frames the page's main loop has run.
const framesRun = page => page.evaluate(() => (window.Browser && Browser.mainLoop ? Browser.mainLoop.currentFrameNumber : 0));

async function waitForFrames(page, n, timeoutMs) {
  const start = await framesRun(page);
  await page.waitForFunction((s, k) => Browser.mainLoop.currentFrameNumber >= s + k, {timeout: timeoutMs, polling: 20}, start, n);
}

// Colour statistics of a PNG, decoded by the browser itself.
async function pictureStats(browser, png) {
  const page = await browser.newPage();
  const stats = await page.evaluate(async b64 => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const key = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return {colours: counts.size, dominantShare: top / (d.length / 4), width: c.width, height: c.height};
  }, png.toString('base64'));
  await page.close();
  return stats;
}

// A frame that is a picture, not one flat colour (the title card is nearly that).
const isPicture = stats => stats.colours >= 8 && stats.dominantShare < 0.9;

async function waitForPicture(browser, page, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  let stats;
  for (;;) {
    const png = await page.screenshot();
    stats = await pictureStats(browser, png);
    if (isPicture(stats)) return {png, stats};
    if (Date.now() > end) fail(`${what}: the frame stays blank: ${JSON.stringify(stats)}`);
    await sleep(100);
  }
}

// A page for the game that keeps the focus as far as the game can tell: the tests' own pages (a
// picture decoded, a second tab) would otherwise take it, and a game out of focus pauses.
async function gamePage(browserOrContext, viewport) {
  const page = await browserOrContext.newPage();
  await page.setViewport(viewport);
  const client = await page.target().createCDPSession();
  await client.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  page.keepFocus = enabled => client.send('Emulation.setFocusEmulationEnabled', {enabled});
  return page;
}

async function openGame(browser, url, viewport) {
  // Every page starts at the first level: the pages share the browser's storage, and a level one
  // of them played must not move the next one on.
  url += (url.includes('?') ? '&' : '?') + 'fresh=1';
  const page = await gamePage(browser, viewport);
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => {
    if (process.env.CARVEMOOR_BROWSER_LOG) console.log('  page: ' + m.text());
  });
  // Navigation start to the first presented frame and to the game's menu (level built, start
  // button up), in the page's own clock.
  await page.evaluateOnNewDocument(() => {
    const tick = () => {
      const n = window.Browser && Browser.mainLoop ? Browser.mainLoop.currentFrameNumber : 0;
      if (n >= 1 && !window.carvemoorFirstFrameMs) window.carvemoorFirstFrameMs = performance.now();
      if ((window.carvemoorLog || []).some(l => l.startsWith('attribution: started')) && n >= 1 && !window.carvemoorMenuMs)
        window.carvemoorMenuMs = performance.now();
      if (!window.carvemoorMenuMs) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(url, {waitUntil: 'load'});
  return {page, errors};
}

// Screen point of a fraction of the viewport (the game lays out to the screen's size).
const at = (vp, fx, fy) => ({x: Math.round(vp.width * fx), y: Math.round(vp.height * fy)});

async function touchSwipe(page, from, to, steps) {
  const client = await page.target().createCDPSession();
  const point = p => [{x: p.x, y: p.y, id: 0, radiusX: 2, radiusY: 2, force: 1}];
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await sleep(16);
    await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point({x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t})});
  }
  await sleep(16);
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await client.detach();
}

async function touchPlay(browser, base) {
  const {page, errors} = await openGame(browser, base + '/index.html', PHONE);
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  const loaded = await page.evaluate(() => [document.querySelector('#bar > div').style.width, getComputedStyle(document.getElementById('loading')).display]);
  if (loaded[0] !== '100%' || loaded[1] !== 'none') fail(`the loading bar ended at "${loaded[0]}" and is ${loaded[1] === 'none' ? 'hidden' : 'still shown'}`);
  // The title card covers the first half second; then the menu.
  const {png: menuShot, stats: menu} = await waitForPicture(browser, page, 30000, 'the menu');
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'web-menu.png'), menuShot);

  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const audioBefore = await audioState();
  // "TAP TO PLAY" sits centred low on the screen.
  await page.touchscreen.tap(at(PHONE, 0.5, 0.83).x, at(PHONE, 0.5, 0.83).y);
  await waitForLog(page, /^app event: Level Started$/, 10000, 'tap on TAP TO PLAY');
  await waitForFrames(page, 20, 20000);
  const before = await page.evaluate(() => window.carvemoorLog.length);
  // Across the block's upper part (the camera frames the block in the lower third), left to
  // right, with a finger.
  await touchSwipe(page, at(PHONE, 0.1, 0.62), at(PHONE, 0.9, 0.66), 8);
  await waitForLog(page, /^playing sound: cut$/, 10000, 'touch swipe across the block');
  await waitForFrames(page, 30, 20000);
  const after = await page.evaluate(n => window.carvemoorLog.slice(n), before);
  // The cut sound plays for any swipe; a real cut rebuilds the lane from the kept piece.
  if (!after.includes('CreateLaneParent')) fail('the touch swipe did not cut the block (no lane rebuilt after it): ' + after.slice(-20).join(' | '));
  const runShot = await page.screenshot();
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'web-cut.png'), runShot);
  const run = await pictureStats(browser, runShot);
  if (!isPicture(run)) fail(`the frame after the cut looks blank: ${JSON.stringify(run)}`);
  // The sound device waits for the first press (it would cost the start-up, and sound waits for
  // a gesture anyway); after it, it plays.
  const audioAfter = await audioState();
  if (audioBefore !== 'none' || audioAfter !== 'running') fail(`touch: the sound was ${audioBefore} before the first tap and ${audioAfter} after it`);
  const audio = `${audioBefore} before the first tap, ${audioAfter} after`;
  if (errors.length) fail('page errors: ' + errors.join('; '));
  page.menuPng = menuShot;
  console.log(`ok - touch: menu drawn (${menu.colours} colours), tap started the run, swipe cut the block (${after.filter(l => /cut|1b|CreateLaneParent/.test(l)).join(', ')}), audio ${audio}`);
  return page;
}

// Pixels of two same-sized PNGs that differ by more than a rounding, as a share of all.
async function pictureDifference(browser, pngA, pngB) {
  const page = await browser.newPage();
  const result = await page.evaluate(async (a, b) => {
    const load = async b64 => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const A = await load(a), B = await load(b);
    if (A.width !== B.width || A.height !== B.height) return {size: `${A.width}x${A.height} against ${B.width}x${B.height}`};
    let off = 0;
    for (let i = 0; i < A.data.length; i += 4) {
      const d = Math.abs(A.data[i] - B.data[i]) + Math.abs(A.data[i + 1] - B.data[i + 1]) + Math.abs(A.data[i + 2] - B.data[i + 2]);
      if (d > 24) ++off;
    }
    return {share: off / (A.width * A.height)};
  }, pngA.toString('base64'), pngB.toString('base64'));
  await page.close();
  return result;
}

// The menu in the browser against the desktop window's menu frame (GL 3.3 under Xvfb): the same
// shaders make the same picture, up to edge rasterisation.
async function sameLook(browser, base, nativeBin, menuPng) {
  const {execFileSync} = require('child_process');
  const out = path.join(require('os').tmpdir(), `carvemoor-native-menu-${process.pid}.png`);
  const withXvfb = path.join(__dirname, '..', '..', 'scripts', 'with-xvfb');
  execFileSync(withXvfb, ['1280x1024', nativeBin, '--screenshot-after', '90', out,
                          '--data-dir', path.join(require('os').tmpdir(), `carvemoor-native-data-${process.pid}`)],
               {stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000});
  const native = fs.readFileSync(out);
  fs.unlinkSync(out);
  const diff = await pictureDifference(browser, menuPng, native);
  if (diff.size) fail(`look: the browser frame and the desktop frame differ in size: ${diff.size}`);
  if (diff.share > 0.02) fail(`look: ${(100 * diff.share).toFixed(1)}% of the pixels differ from the desktop window's menu frame`);
  console.log(`ok - look: the browser's menu frame matches the desktop window's (${(100 * diff.share).toFixed(2)}% of the pixels differ)`);
}

// Without WebGL 2 the page says so instead of starting the game.
async function noWebgl(base) {
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                          args: ['--no-sandbox', '--disable-webgl', '--disable-3d-apis']});
  try {
    const page = await browser.newPage();
    await page.goto(base + '/index.html', {waitUntil: 'load'});
    const shown = await page.evaluate(() => {
      const m = document.getElementById('message');
      return getComputedStyle(m).display !== 'none' ? m.textContent : '';
    });
    if (!/WebGL 2/.test(shown)) fail(`no WebGL: the page shows no message about it (message: "${shown}")`);
    const started = await page.evaluate(() => !!window.Module);
    if (started) fail('no WebGL: the game was started all the same');
    console.log('ok - no WebGL 2: the page says so and does not start the game');
  } finally {
    await browser.close();
  }
}

// A phone at its pixel ratio: the canvas takes the screen's device pixels and follows a rotation;
// the game lays out again and its start button still answers a tap.
async function rotation(browser, base) {
  const portrait = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
  const landscape = {...portrait, width: 844, height: 390, isLandscape: true};
  const {page, errors} = await openGame(browser, base + '/index.html', portrait);
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const {png: tall} = await waitForPicture(browser, page, 30000, 'the menu in portrait');
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'web-phone-menu.png'), tall);
  const [w1, h1] = await canvasSize();
  if (w1 !== 780 || h1 !== 1688) fail(`portrait canvas is ${w1}x${h1} pixels, not 780x1688 (390x844 at ratio 2)`);
  await page.setViewport(landscape);
  await page.waitForFunction(() => document.getElementById('canvas').width === 1688, {timeout: 10000}).catch(() => {});
  await waitForFrames(page, 10, 20000);
  const [w2, h2] = await canvasSize();
  if (w2 !== 1688 || h2 !== 780) fail(`after the rotation the canvas is ${w2}x${h2} pixels, not 1688x780`);
  const {png: wide} = await waitForPicture(browser, page, 10000, 'the menu in landscape');
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'web-phone-landscape.png'), wide);
  // The interface scales to the shorter side: the start button sits at two thirds of the height.
  await page.touchscreen.tap(Math.round(landscape.width * 0.5), Math.round(landscape.height * 0.66));
  await waitForLog(page, /^app event: Level Started$/, 10000, 'tap on TAP TO PLAY after the rotation');
  if (shotsDir) {
    // The run on the phone held upright again, for the README.
    await page.setViewport(portrait);
    await waitForFrames(page, 20, 20000);
    const {png: run} = await waitForPicture(browser, page, 10000, 'the run in portrait');
    fs.writeFileSync(path.join(shotsDir, 'web-phone-run.png'), run);
  }
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log('ok - rotation: the canvas follows the screen at its pixel ratio, the game lays out again and answers a tap');
  await page.close();
}

// A level saved in the editor is still there after a reload: the editor writes the level table
// into the data folder, which the page keeps in IndexedDB.
async function storage(browser, base) {
  const {page, errors} = await openGame(browser, base + '/index.html?editor=1', PHONE);
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  await waitForPicture(browser, page, 30000, 'the editor');
  await waitForFrames(page, 5, 10000);
  const fileText = () => page.evaluate(() => {
    try { return FS.readFile('/data/LevelData.txt', {encoding: 'utf8'}); } catch (e) { return null; }
  });
  if ((await fileText()) !== null) fail('storage: a fresh profile already has a level file');
  // CLEAR empties the level on the grid, SAVE writes the table (the editor's two bottom rows).
  await page.touchscreen.tap(at(PHONE, 0.13, 0.969).x, at(PHONE, 0.13, 0.969).y);
  await waitForFrames(page, 5, 10000);
  const synced = await page.evaluate(() => window.carvemoorSynced || 0);
  await page.touchscreen.tap(at(PHONE, 0.13, 0.911).x, at(PHONE, 0.13, 0.911).y);
  await waitForLog(page, /^(warning: )?editor: saved /, 10000, 'tap on SAVE');
  const saved = await fileText();
  if (!saved) fail('storage: the editor said it saved, but there is no level file');
  await page.waitForFunction(n => (window.carvemoorSynced || 0) > n, {timeout: 10000}, synced)
    .catch(() => fail('storage: the saved file was not copied to IndexedDB'));
  await page.reload({waitUntil: 'load'});
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up after a reload');
  const back = await fileText();
  if (back !== saved) fail(`storage: after a reload the level file reads ${JSON.stringify(back && back.slice(0, 80))}, not what was saved`);
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log(`ok - storage: a level saved in the editor (${saved.split('\n').length} lines) is still there after a reload`);
  await page.close();
}

async function autoplay(browser, base, levels) {
  const {page, errors} = await openGame(browser, `${base}/index.html?autoplay=1&levels=${levels}`, PHONE);
  try {
    await page.waitForFunction(() => window.carvemoorReport, {timeout: 900000, polling: 500});
  } catch (e) {
    const log = await page.evaluate(() => (window.carvemoorLog || []).slice(-30).join('\n'));
    fail('autoplay: no report; the last lines:\n' + log);
  }
  const report = await page.evaluate(() => window.carvemoorReport);
  const shown = await page.evaluate(() => document.getElementById('report').textContent);
  if (JSON.stringify(JSON.parse(shown)) !== JSON.stringify(report)) fail('autoplay: the page element does not hold the report');
  if (report.levels.length !== levels) fail(`autoplay: ${report.levels.length} levels in the report, not ${levels}`);
  for (const l of report.levels) {
    if (!l.completed || l.collided || l.gates_passed !== l.gates)
      fail(`autoplay: level ${l.level}: completed ${l.completed}, collided ${l.collided}, gates ${l.gates_passed}/${l.gates}: ${l.failures.join('; ')}`);
  }
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log(`ok - autoplay: ${levels} levels completed, no wall touched (${report.simulated_seconds.toFixed(1)} s simulated in ${report.wall_seconds.toFixed(1)} s)`);
  await page.close();
  return report;
}


// What the server sends for each way a browser may ask: the brotli or gzip copy with its
// Content-Encoding, or the file itself, and each decodes to the very bytes of the build (a copy
// left from an older build would not).
async function served(base) {
  const zlib = require('zlib');
  const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: b => b};
  const cases = [
    ['carvemoor.wasm', 'br, gzip, deflate', 'br', 'application/wasm'],
    ['carvemoor.wasm', 'gzip, deflate', 'gzip', 'application/wasm'],
    ['carvemoor.wasm', '', 'none', 'application/wasm'],
    ['carvemoor.wasm', 'br;q=0, gzip', 'gzip', 'application/wasm'],
    ['carvemoor.js', 'gzip, deflate, br', 'br', 'text/javascript'],
    ['index.html', 'gzip', 'gzip', 'text/html'],
    ['manifest.webmanifest', 'br', 'br', 'application/manifest+json'],
    ['icon-192.png', 'br, gzip', 'none', 'image/png'],  // already compressed: sent as it is
  ];
  const rows = [];
  for (const [file, accept, want, type] of cases) {
    const res = await get(`${base}/${file}`, accept ? {'Accept-Encoding': accept} : {});
    const coding = res.headers['content-encoding'] || 'none';
    const what = `${file} asked with "${accept}"`;
    if (res.status !== 200) fail(`served: ${what}: HTTP ${res.status}`);
    if (coding !== want) fail(`served: ${what} came as ${coding}, not ${want}`);
    if (!String(res.headers['content-type']).startsWith(type)) fail(`served: ${what} has the type ${res.headers['content-type']}`);
    if (+res.headers['content-length'] !== res.body.length) fail(`served: ${what}: Content-Length ${res.headers['content-length']} for ${res.body.length} bytes`);
    if (!decode[coding](res.body).equals(fs.readFileSync(path.join(root, file)))) fail(`served: ${what}: the ${coding} copy is not the build's ${file}`);
    rows.push(`${file} ${coding} ${res.body.length} B`);
  }
  const missing = await get(`${base}/no-such-file.js`, {});
  if (missing.status !== 404) fail(`served: a missing file answers ${missing.status}`);
  console.log(`ok - served compressed: ${rows.slice(0, 3).join(', ')}`);
}

// The loading bar counts the program's decoded bytes against their decoded size: on a slow
// network it is not full before the download is, and full only when the game starts.
async function loadingBar(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await gamePage(context, PHONE);
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions', {offline: false, latency: 100, downloadThroughput: 500 * 1024, uploadThroughput: 500 * 1024});
  await page.evaluateOnNewDocument(() => {
    window.barSamples = [];
    new MutationObserver(() => {
      const el = document.querySelector('#bar > div');
      if (el) window.barSamples.push([performance.now(), parseFloat(el.style.width) || 0]);
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});
  });
  await page.goto(base + '/index.html');
  await waitForLog(page, /^attribution: started/, 90000, 'game start-up on a slow network');
  const {samples, wasmEnd, started} = await page.evaluate(() => ({
    samples: window.barSamples,
    wasmEnd: performance.getEntriesByName(new URL('carvemoor.wasm', location.href).href)[0].responseEnd,
    started: window.carvemoorStarted,
  }));
  await context.close();
  for (let i = 1; i < samples.length; ++i)
    if (samples[i][1] < samples[i - 1][1]) fail(`loading bar: went back from ${samples[i - 1][1]}% to ${samples[i][1]}%`);
  const early = samples.filter(([t, w]) => w >= 90 && t < wasmEnd - 50);
  if (early.length) fail(`loading bar: ${early[0][1]}% at ${early[0][0].toFixed(0)} ms, before the program's download ended at ${wasmEnd.toFixed(0)} ms`);
  const full = samples.find(([, w]) => w >= 100);
  if (!full || full[0] < started - 50) fail(`loading bar: full at ${full && full[0].toFixed(0)} ms, the game started at ${started.toFixed(0)} ms`);
  const half = samples.find(([, w]) => w >= 45);
  console.log(`ok - loading bar: half way at ${half[0].toFixed(0)} ms, the download ended at ${wasmEnd.toFixed(0)} ms, full at the start (${started.toFixed(0)} ms); ${samples.length} steps, never back`);
}

// Installable and offline: the manifest and its icons, and after one visit the game starts with
// the server gone; a new build's worker replaces the old build's cache.
async function offline(browser) {
  const os = require('os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'carvemoor-offline-'));
  for (const f of fs.readdirSync(root)) fs.copyFileSync(path.join(root, f), path.join(dir, f));
  let server = await serve(dir);
  const context = await browser.createBrowserContext();
  try {
    const page = await gamePage(context, PHONE);
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    const base = server.base;
    const manifest = JSON.parse((await get(`${base}/manifest.webmanifest`, {})).body);
    for (const key of ['name', 'short_name', 'theme_color', 'background_color'])
      if (!manifest[key]) fail(`offline: the manifest has no ${key}`);
    if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait') fail(`offline: the manifest asks for ${manifest.display}, ${manifest.orientation}`);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find(i => i.sizes === `${size}x${size}`);
      if (!icon) fail(`offline: the manifest has no ${size} px icon`);
      const png = (await get(`${base}/${icon.src}`, {})).body;
      if (png.readUInt32BE(16) !== size || png.readUInt32BE(20) !== size) fail(`offline: ${icon.src} is not ${size} px square`);
      const stats = await pictureStats(browser, png);
      if (!isPicture(stats)) fail(`offline: ${icon.src} is blank: ${JSON.stringify(stats)}`);
    }
    if ((await get(`${base}/favicon.ico`, {})).status !== 200) fail('offline: no favicon.ico');

    await page.goto(base + '/index.html');
    await waitForLog(page, /^attribution: started/, 60000, 'game start-up online');
    const cacheNames = () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise(r => setTimeout(r, 50));
      return {keys: await caches.keys(), active: reg.active.scriptURL};
    });
    const first = await cacheNames();
    if (first.keys.length !== 1) fail(`offline: after the first visit the caches are ${JSON.stringify(first.keys)}`);
    server.close();
    await page.setOfflineMode(true);
    await page.goto(base + '/index.html?fresh=1', {waitUntil: 'load'});
    await waitForLog(page, /^attribution: started/, 60000, 'game start-up with the network off');
    await waitForPicture(browser, page, 30000, 'the menu offline');
    await page.setOfflineMode(false);

    // A new build (its worker's version changed): its cache replaces the old one.
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    const version = /carvemoor-([0-9a-f]+)/.exec(sw)[1];
    fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(version, 'feedc0ffee42'));
    for (const suffix of ['.gz', '.br']) fs.rmSync(path.join(dir, 'sw.js' + suffix), {force: true});
    server = await serve(dir);
    const again = await gamePage(context, PHONE);
    await again.goto(server.base + '/index.html');
    await waitForLog(again, /^attribution: started/, 60000, 'game start-up after a new build');
    await again.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'carvemoor-feedc0ffee42';
    }, {timeout: 30000, polling: 200}).catch(async () => fail(`offline: after a new build the caches are ${JSON.stringify(await again.evaluate(() => caches.keys()))}`));
    if (errors.length) fail('offline: page errors: ' + errors.join('; '));
    console.log(`ok - offline: manifest and icons, the game started with the server gone (cache ${first.keys[0]}); a new build's cache replaced it`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// One damaged record in the browser's storage (as another build or a storage fault may leave
// it): a save goes through and is kept, a reload keeps the rest of the folder, and each time the
// page says what happened; the game never stops.
async function damagedRecord(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await gamePage(context, PHONE);
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const folder = () => page.evaluate(() => FS.readdir('/data').filter(n => n !== '.' && n !== '..').sort()
    .map(n => [n, FS.stat('/data/' + n).size]));
  const damage = () => page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({timestamp: 'x', mode: 33188, contents: {length: -1}}, '/data/LevelData.txt');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }));
  const save = async () => {
    const synced = await page.evaluate(() => window.carvemoorSynced || 0);
    const lines = await page.evaluate(() => window.carvemoorLog.length);
    await page.touchscreen.tap(at(PHONE, 0.13, 0.911).x, at(PHONE, 0.13, 0.911).y);
    await waitForLog(page, /^(warning: )?editor: saved /, 10000, 'tap on SAVE');
    await page.waitForFunction(n => (window.carvemoorSynced || 0) > n, {timeout: 20000}, synced)
      .catch(() => fail('damaged record: the copy to IndexedDB never finished'));
    return page.evaluate(n => window.carvemoorLog.slice(n), lines);
  };
  try {
    await page.goto(base + '/index.html?editor=1');
    await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
    await waitForPicture(browser, page, 30000, 'the editor');
    await save();
    await save();  // the second save keeps the first as a backup
    const before = await folder();
    const saved = await page.evaluate(() => FS.readFile('/data/LevelData.txt', {encoding: 'utf8'}));

    await damage();
    const said = await save();
    const after = await folder();
    if (after.some(([n]) => /\.tmp/.test(n))) fail(`damaged record: a save left ${JSON.stringify(after)}`);
    if (!said.some(l => /storage: \/data\/LevelData\.txt could not be read/.test(l))) fail(`damaged record: the save said nothing of it: ${said.join(' | ')}`);
    if (!await page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none')) fail('damaged record: no message on the page');
    await waitForFrames(page, 10, 10000);

    // Damaged again, then a reload: the rest of the folder is read, the damaged file is named.
    await damage();
    await page.reload({waitUntil: 'load'});
    await waitForLog(page, /^attribution: started/, 60000, 'game start-up over a damaged record');
    const log = await page.evaluate(() => window.carvemoorLog);
    if (!log.some(l => /storage: \/data\/LevelData\.txt could not be read/.test(l))) fail('damaged record: the reload did not name the damaged file');
    if (log.some(l => /could not be read \(/.test(l))) fail('damaged record: the reload gave up on the folder: ' + log.filter(l => /storage/.test(l)).join(' | '));
    const back = await folder();
    const kept = before.filter(([n]) => n !== 'LevelData.txt');
    for (const [n, size] of kept)
      if (!back.some(([m, s2]) => m === n && s2 === size)) fail(`damaged record: ${n} (${size} B) was lost: the folder holds ${JSON.stringify(back)}`);
    if (back.some(([n]) => n === 'LevelData.txt')) fail(`damaged record: an unreadable LevelData.txt came back: ${JSON.stringify(back)}`);
    const backups = back.filter(([n]) => /^LevelData\.txt\.bak/.test(n));
    if (!backups.length) fail(`damaged record: no backup in ${JSON.stringify(back)}`);
    await waitForFrames(page, 10, 10000);
    if (errors.length) fail('damaged record: page errors: ' + errors.join('; '));
    console.log(`ok - damaged record: the save went through and was kept, the reload kept ${back.map(([n]) => n).join(', ')} and named the damaged file (${saved.split('\n').length} lines saved)`);
  } finally {
    await context.close();
  }
}

// A hidden tab mid-run (the player switched apps): the run pauses under "tap to resume" (the
// game's pause, on SDL's hidden event), the sound is suspended (the page), and both come back
// with the player's tap, not before.
async function hiddenTab(browser, base) {
  const {page, errors} = await openGame(browser, base + '/index.html', PHONE);
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  await waitForPicture(browser, page, 30000, 'the menu');
  await page.touchscreen.tap(at(PHONE, 0.5, 0.83).x, at(PHONE, 0.5, 0.83).y);
  await waitForLog(page, /^app event: Level Started$/, 10000, 'tap on TAP TO PLAY');
  await waitForFrames(page, 10, 20000);
  const state = () => page.evaluate(() => [document.visibilityState, Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none']);
  const playing = await state();
  if (playing[1] !== 'running') fail(`hidden tab: the sound is ${playing[1]} during the run`);
  await page.keepFocus(false);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden && Module.SDL2.audioContext.state === 'suspended', {timeout: 5000, polling: 50})
    .catch(async () => fail(`hidden tab: hidden, the page is ${JSON.stringify(await state())}`));
  await sleep(1500);
  await page.bringToFront();
  await other.close();
  await page.keepFocus(true);
  await page.waitForFunction(() => !document.hidden, {timeout: 5000});
  await waitForLog(page, /^pause: the window is out of sight; tap to resume$/, 10000, 'back from a hidden tab');
  await waitForFrames(page, 30, 20000);
  const back = await state();
  if (back[1] !== 'suspended') fail(`hidden tab: back in view the sound is ${back[1]} before any tap`);
  const {png: panel} = await waitForPicture(browser, page, 5000, 'the pause panel');
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'web-paused.png'), panel);
  await page.touchscreen.tap(at(PHONE, 0.5, 0.5).x, at(PHONE, 0.5, 0.5).y);
  await waitForLog(page, /^pause: resumed$/, 5000, 'tap on the pause panel');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000, polling: 50})
    .catch(async () => fail(`hidden tab: after the tap the sound is ${(await state())[1]}`));
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log('ok - hidden tab: the run paused under "tap to resume" and the sound was suspended; the tap brought both back');
  await page.close();
}

// A shared level code in the page's address plays that level: the autopilot's report holds the
// one level, with the gates the desktop game counts for the same code.
async function levelCode(browser, base, nativeBin) {
  if (!nativeBin) {
    console.log('ok - level code: skipped (no desktop build to make a code with)');
    return;
  }
  const {execFileSync} = require('child_process');
  const table = path.join(__dirname, '..', '..', 'resources', 'Editor', 'LevelPath.txt');
  const code = execFileSync(nativeBin, ['level-code', table, '5']).toString().trim();
  const os = require('os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cm-level-code-'));
  const nativeReport = path.join(dir, 'report.json');
  execFileSync(nativeBin, ['--headless', '--autoplay', '--level-code', code, '--data-dir', dir, '--report', nativeReport],
               {stdio: 'ignore'});
  const want = JSON.parse(fs.readFileSync(nativeReport, 'utf8')).levels[0];
  fs.rmSync(dir, {recursive: true, force: true});
  const {page, errors} = await openGame(browser, `${base}/index.html?autoplay=1&level=${encodeURIComponent(code)}`, PHONE);
  await waitForLog(page, /^carvemoor: playing the level of a level code$/, 60000, 'the level code taken from the address');
  await page.waitForFunction(() => window.carvemoorReport, {timeout: 300000, polling: 500})
    .catch(() => fail('level code: no report'));
  const report = await page.evaluate(() => window.carvemoorReport);
  if (report.levels.length !== 1) fail(`level code: ${report.levels.length} levels played, not the code's one`);
  const got = report.levels[0];
  if (!got.completed || got.collided || got.gates !== want.gates || got.gates_passed !== want.gates)
    fail(`level code: completed ${got.completed}, collided ${got.collided}, gates ${got.gates_passed}/${got.gates}, ` +
         `the desktop game counts ${want.gates}`);
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log(`ok - level code: ?level= played level 5's code (${got.gates} gates passed, as on the desktop)`);
  await page.close();
}

// The 3D scene takes a share of a phone's pixels (capped, then fitted to the frame time) while the
// canvas, and the interface on it, keep the screen's own.
async function renderScale(browser, base) {
  const phone = {width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const {page, errors} = await openGame(browser, base + '/index.html', phone);
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  await waitForPicture(browser, page, 30000, 'the menu at 3x');
  const [w, h] = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (w !== 1080 || h !== 2400) fail(`render scale: the canvas is ${w}x${h}, not the screen's 1080x2400`);
  const lines = await page.evaluate(() => window.carvemoorLog.filter(l => l.startsWith('render scale:')));
  const m = /^render scale: ([\d.]+) \((\d+)x(\d+) of 1080x2400/.exec(lines[lines.length - 1] || '');
  if (!m) fail(`render scale: no scale for 1080x2400 in the log: ${JSON.stringify(lines)}`);
  if (!(+m[1] < 1 && +m[2] * +m[3] <= 1.45e6)) fail(`render scale: the scene takes ${m[2]}x${m[3]} pixels of 1080x2400`);
  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log(`ok - render scale: the scene at ${m[2]}x${m[3]} (${m[1]}) on a 1080x2400 canvas`);
  await page.close();
}

(async () => {
  for (const f of ['index.html', 'carvemoor.js', 'carvemoor.wasm'])
    if (!fs.existsSync(path.join(root, f))) fail(`${root}/${f} is missing: run make web`);
  const server = await serve(root);
  const base = server.base;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 900000,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required',
           '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  let code = 0;
  try {
    if (measure) await require('./measure.js')(browser, base, {openGame, waitForLog, waitForFrames, PHONE});
    else {
      // CARVEMOOR_BROWSER_ONLY=name,...: only those tests (names as below).
      const only = process.env.CARVEMOOR_BROWSER_ONLY ? process.env.CARVEMOOR_BROWSER_ONLY.split(',') : null;
      const quick = !!process.env.CARVEMOOR_BROWSER_QUICK;
      const tests = [
        ['served', () => served(base)],
        ['touch', async () => {
          const page = await touchPlay(browser, base);
          await page.close();
          if (nativeBin) await sameLook(browser, base, nativeBin, page.menuPng);
        }],
        ['rotation', () => rotation(browser, base)],
        ['nowebgl', () => noWebgl(base)],
        ['scale', () => renderScale(browser, base)],
        ['hidden', () => hiddenTab(browser, base)],
        ['loading', () => loadingBar(browser, base), true],
        ['storage', () => storage(browser, base), true],
        ['damaged', () => damagedRecord(browser, base), true],
        ['offline', () => offline(browser), true],
        ['autoplay', () => autoplay(browser, base, 3), true],
        ['levelcode', () => levelCode(browser, base, nativeBin), true],
      ];
      for (const [name, test, slow] of tests)
        if (only ? only.includes(name) : !(slow && quick)) await test();
    }
  } catch (e) {
    console.error('FAIL - ' + e.message);
    code = 1;
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(code);
})();
