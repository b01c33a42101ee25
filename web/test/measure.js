// Figures of the browser build (node browser-test.js build/web --measure): the download, the time
// from navigation to the first frame and to the menu, the game's own frame time on the first
// level, and the frame rate there. Prints one line per figure; medians of several runs.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const median = xs => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const kib = n => (n / 1024).toFixed(0) + ' KiB';

// Wraps the main loop's per-frame hooks as soon as the page has made its Module: each frame's own
// time (the engine frame and the GL calls it issues; with finish, also the drawing), and the
// first frames' centre pixel, which tells the title card (flat sky blue) from the menu.
function instrument() {
  window.measure = {frames: [], framesFinished: [], finish: false};
  const hook = () => {
    if (!window.Module) return requestAnimationFrame(hook);
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => {
      const m = window.measure;
      const cpu = performance.now() - t0;
      if (!m.firstFrameMs) m.firstFrameMs = performance.now();
      if (!m.menuMs && window.GLctx) {
        const px = new Uint8Array(4);
        GLctx.readPixels(GLctx.drawingBufferWidth >> 1, GLctx.drawingBufferHeight >> 1, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, px);
        const sky = Math.abs(px[0] - 120) + Math.abs(px[1] - 190) + Math.abs(px[2] - 255) < 30;
        if (!sky && px[0] + px[1] + px[2] > 60) m.menuMs = performance.now();
      } else if (m.recording) {
        m.frames.push(cpu);
        if (m.finish) {
          GLctx.finish();
          m.framesFinished.push(performance.now() - t0);
        }
        m.stamps.push(performance.now());
      }
    };
  };
  hook();
}

module.exports = async function measure(browser, base, {waitForLog, PHONE}) {
  const root = process.argv[2];
  // 1. Download.
  let raw = 0, gz = 0;
  const parts = [];
  for (const f of ['carvemoor.wasm', 'carvemoor.js', 'carvemoor.data', 'index.html', 'carvemoor-page.js']) {
    const b = fs.readFileSync(path.join(root, f));
    const z = zlib.gzipSync(b, {level: 9}).length;
    raw += b.length;
    gz += z;
    parts.push(`${f} ${kib(b.length)} (gzip ${kib(z)})`);
  }
  console.log(`download: ${kib(raw)} raw, ${kib(gz)} gzip -9: ${parts.join(', ')}`);

  // 2. Loading, from a fresh browser profile each time (nothing cached).
  const first = [], menu = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(instrument);
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.measure && window.measure.menuMs, {timeout: 60000, polling: 50});
    const m = await page.evaluate(() => window.measure);
    first.push(m.firstFrameMs);
    menu.push(m.menuMs);
    await context.close();
  }
  console.log(`navigation to first frame: median ${median(first).toFixed(0)} ms (${first.map(x => x.toFixed(0)).join(', ')})`);
  console.log(`navigation to menu: median ${median(menu).toFixed(0)} ms (${menu.map(x => x.toFixed(0)).join(', ')})`);

  // 3. The first level running, as the native window benchmark plays it (tap to play, then frames).
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(instrument);
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.measure && window.measure.menuMs, {timeout: 60000, polling: 50});
  await page.touchscreen.tap(PHONE.width / 2, Math.round(PHONE.height * 0.83));
  await waitForLog(page, /^app event: Level Started$/, 10000, 'tap on TAP TO PLAY');
  const record = async finish => {
    await page.evaluate(f => Object.assign(window.measure, {frames: [], framesFinished: [], stamps: [], finish: f, recording: true}), finish);
    await new Promise(r => setTimeout(r, 10000));
    return page.evaluate(() => Object.assign(window.measure, {recording: false}));
  };
  const paced = await record(false);
  const seconds = (paced.stamps[paced.stamps.length - 1] - paced.stamps[0]) / 1000;
  console.log(`frame rate, first level at ${PHONE.width}x${PHONE.height}, software WebGL: ${((paced.stamps.length - 1) / seconds).toFixed(1)} fps over ${seconds.toFixed(1)} s`);
  console.log(`game's own frame time in the browser (engine frame and GL calls issued): median ${median(paced.frames).toFixed(2)} ms over ${paced.frames.length} frames`);
  const finished = await record(true);
  console.log(`game's frame time in the browser with the drawing finished (gl.finish): median ${median(finished.framesFinished).toFixed(2)} ms over ${finished.framesFinished.length} frames`);
  await page.close();
};
