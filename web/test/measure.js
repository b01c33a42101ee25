// Figures of the browser build (node browser-test.js build/web --measure), as web/serve.py
// serves it: the download, file by file; the first frame from a cold cache on a 4G and a slow 4G
// network; the frame times and the chosen render scale on the first level at two phone sizes;
// and the Lighthouse audit's four scores. One line per figure; medians of several runs.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const median = xs => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const kib = n => (n / 1024).toFixed(0) + ' KiB';

// Chrome DevTools' network profiles (throughput in bytes per second, latency in ms).
const NETWORKS = [
  {name: '4G', latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8, goalMs: 1500},
  {name: 'slow 4G', latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8, goalMs: 4000},
];
const PHONES = [
  {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  {width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
];

// Wraps the main loop's per-frame hooks as soon as the page has made its Module: the first
// frame's time, and each frame's stamp while recording.
function instrument() {
  window.measure = {stamps: [], recording: false};
  const hook = () => {
    if (!window.Module) return requestAnimationFrame(hook);
    Module.postMainLoop = () => {
      const m = window.measure;
      if (!m.firstFrameMs) m.firstFrameMs = performance.now();
      if (m.recording) m.stamps.push(performance.now());
    };
  };
  hook();
}

function download(root) {
  // What the page loads before its first frame, and what is fetched after it (install, offline).
  const loads = ['index.html', 'carvemoor.js', 'carvemoor.wasm', 'carvemoor.data', 'carvemoor-page.js'];
  const files = fs.readdirSync(root).filter(f => !/\.(gz|br)$/.test(f)).sort((a, b) => loads.indexOf(b) - loads.indexOf(a));
  let raw = 0, gz = 0, sent = 0, rawLater = 0, sentLater = 0;
  const parts = [];
  for (const f of files) {
    const b = fs.readFileSync(path.join(root, f));
    const z = zlib.gzipSync(b, {level: 9}).length;
    const size = suffix => (fs.existsSync(path.join(root, f + suffix)) ? fs.statSync(path.join(root, f + suffix)).size : Infinity);
    const served = Math.min(b.length, size('.gz'), size('.br'));
    if (loads.includes(f)) {
      raw += b.length;
      gz += z;
      sent += served;
    } else {
      rawLater += b.length;
      sentLater += served;
    }
    parts.push(`${f} ${kib(b.length)} (gzip ${kib(z)}${size('.br') < Infinity ? `, brotli ${kib(size('.br'))}` : ''})`);
  }
  console.log(`download before the first frame: ${kib(raw)} raw, ${kib(gz)} gzip -9, ${kib(sent)} as served (goal: at most 900 KiB gzip)`);
  console.log(`fetched after it (icons, manifest, service worker): ${kib(rawLater)} raw, ${kib(sentLater)} as served`);
  console.log(`files: ${parts.join('; ')}`);
}

async function firstFrame(browser, base, phone, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const client = await page.target().createCDPSession();
  await client.send('Emulation.setFocusEmulationEnabled', {enabled: true});  // out of focus, the game pauses
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', {cacheDisabled: true});
  await client.send('Network.emulateNetworkConditions', {offline: false, latency: network.latency,
    downloadThroughput: network.downloadThroughput, uploadThroughput: network.uploadThroughput});
  await page.evaluateOnNewDocument(instrument);
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.measure && window.measure.firstFrameMs, {timeout: 120000, polling: 50});
  const ms = await page.evaluate(() => {
    // The start-up's steps: each mark of the game's (performance.mark) from the one before.
    const steps = {};
    let at = window.carvemoorStarted;
    for (const m of performance.getEntriesByType('mark').filter(e => e.name.startsWith('carvemoor: '))) {
      steps[m.name.slice(11)] = m.startTime - at;
      at = m.startTime;
    }
    steps['rest of main'] = window.carvemoorMainDone - at;
    steps['first frame'] = window.measure.firstFrameMs - window.carvemoorMainDone;
    return [window.measure.firstFrameMs, window.carvemoorMainDone - window.carvemoorStarted, steps];
  });
  await context.close();
  return ms;
}

async function frames(browser, base, phone, waitForLog) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await (await page.target().createCDPSession()).send('Emulation.setFocusEmulationEnabled', {enabled: true});
  await page.evaluateOnNewDocument(instrument);
  await page.goto(base + '/index.html');
  await waitForLog(page, /^attribution: started/, 60000, 'game start-up');
  // The title card goes first; a slow software frame rate may need a second tap.
  for (let attempt = 1; ; ++attempt) {
    await new Promise(r => setTimeout(r, 2000));
    // Held over a few frames: a slow frame would take the press and the release together.
    await page.touchscreen.touchStart(Math.round(phone.width / 2), Math.round(phone.height * 0.86));
    await new Promise(r => setTimeout(r, 400));
    await page.touchscreen.touchEnd();
    try {
      await waitForLog(page, /^app event: Level Started$/, 10000, 'tap on TAP TO PLAY');
      break;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
  // The scale settles on the frame time first (a window is half a second at 60 Hz).
  await new Promise(r => setTimeout(r, 5000));
  await page.evaluate(() => Object.assign(window.measure, {stamps: [], recording: true}));
  await new Promise(r => setTimeout(r, 8000));
  const {stamps, scales} = await page.evaluate(() => ({
    stamps: window.measure.stamps,
    scales: window.carvemoorLog.filter(l => l.startsWith('render scale:')),
  }));
  await context.close();
  const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
  return {median: median(gaps), count: gaps.length, scale: scales.length ? scales[scales.length - 1] : 'render scale: 1 (no change)', changes: scales.length};
}

async function lighthouse(base) {
  const {execFileSync} = require('child_process');
  const bin = path.join(process.env.NODE_PATH.split(':')[0], 'lighthouse', 'cli', 'index.js');
  if (!fs.existsSync(bin)) {
    console.log(`lighthouse: not installed (${bin}); scripts/install-web-deps installs it`);
    return;
  }
  const out = execFileSync('node', [bin, base + '/index.html', '--form-factor=mobile', '--output=json', '--quiet',
    '--only-categories=performance,accessibility,best-practices,seo',
    '--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader'],
  {env: {...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium'}, maxBuffer: 256 << 20, timeout: 300000});
  const r = JSON.parse(out);
  // The whole report beside the build (not in it: the folder is what ships).
  fs.writeFileSync(path.join(path.dirname(path.resolve(process.argv[2])), 'lighthouse.json'), out);
  const score = k => Math.round(100 * r.categories[k].score);
  console.log(`lighthouse (mobile: simulated slow 4G, 4x slower CPU): performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
              `best practices ${score('best-practices')}, SEO ${score('seo')} (goal: at least 90, then 100 each)`);
  const a = r.audits;
  const shown = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'interactive', 'speed-index', 'cumulative-layout-shift', 'total-byte-weight'];
  console.log('lighthouse figures: ' + shown.map(k => `${a[k].title.toLowerCase()} ${a[k].displayValue}`).join(', '));
  const failing = Object.values(a).filter(x => x.score !== null && x.score < 1 && ['binary', 'numeric'].includes(x.scoreDisplayMode) &&
    !shown.includes(x.id)).map(x => x.id);
  if (failing.length) console.log('lighthouse audits not passed: ' + failing.join(', '));
  // What the blocking time is made of: the main thread's long tasks as observed (before the 4x).
  const tasks = ((a['long-tasks'] || {}).details || {}).items || [];
  if (tasks.length)
    console.log('lighthouse long tasks (observed ms at ms): ' +
                tasks.map(t => `${Math.round(t.duration)} at ${Math.round(t.startTime)}`).join(', '));
  const lcp = (((a['largest-contentful-paint-element'] || {}).details || {}).items || [])[0];
  const node = lcp && (lcp.node || (lcp.items && lcp.items[0] && lcp.items[0].node));
  if (node) console.log(`lighthouse largest contentful paint element: ${node.snippet || node.selector}`);
}

module.exports = async function measure(browser, base, {waitForLog}) {
  const root = process.argv[2];
  // CARVEMOOR_MEASURE=download,network,frames,lighthouse takes only some of the figures.
  const only = (process.env.CARVEMOOR_MEASURE || 'download,network,frames,lighthouse').split(',');
  if (only.includes('download')) download(root);
  for (const network of only.includes('network') ? NETWORKS : []) {
    const runs = [], mains = [], steps = [];
    for (let i = 0; i < 3; ++i) {
      const [first, main, step] = await firstFrame(browser, base, PHONES[0], network);
      runs.push(first);
      mains.push(main);
      steps.push(step);
    }
    console.log(`first frame on ${network.name} (${(network.downloadThroughput * 8 / 1e6).toFixed(1)} Mbit/s, ${network.latency} ms), cold cache: ` +
                `median ${median(runs).toFixed(0)} ms (${runs.map(x => x.toFixed(0)).join(', ')}; goal ${network.goalMs} ms); ` +
                `the game's start-up (main) in it: median ${median(mains).toFixed(0)} ms`);
    console.log(`start-up steps on ${network.name}, medians: ` +
                Object.keys(steps[0]).map(k => `${k} ${median(steps.map(s => s[k])).toFixed(0)} ms`).join(', '));
  }
  for (const phone of only.includes('frames') ? PHONES : []) {
    const f = await frames(browser, base, phone, waitForLog);
    console.log(`frames on the first level at ${phone.width * phone.deviceScaleFactor}x${phone.height * phone.deviceScaleFactor} (software WebGL): ` +
                `median ${f.median.toFixed(1)} ms over ${f.count} frames (goal 20 ms); ${f.scale}${f.changes > 1 ? ` (${f.changes} changes)` : ''}`);
  }
  if (only.includes('lighthouse')) await lighthouse(base);
};
