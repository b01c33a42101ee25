// The page around the game: WebGL 2 check, loading bar, arguments from the address, the data
// folder in the browser's persistent storage (IndexedDB), and the log and the autoplay report
// copied into the page.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');
  var reportEl = document.getElementById('report');
  var DATA_DIR = '/data';

  function fail(text) {
    loading.style.display = 'none';
    message.textContent = text;
    message.style.display = 'block';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Carvemoor needs WebGL 2, which this browser does not offer. Try a current Chrome, Firefox or Safari.');
    return;
  }

  // ?autoplay=1&levels=N&seed=S: the autopilot plays, as with --autoplay on the desktop;
  // ?editor=1 opens the level editor at start; ?fresh=1 starts over without the kept progress.
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', DATA_DIR];
  if (query.get('autoplay') === '1') args.push('--autoplay');
  if (query.has('levels')) args.push('--levels', query.get('levels'));
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.get('editor') === '1') args.push('--editor');
  if (query.get('fresh') === '1') args.push('--fresh');

  // Everything the game logged, for tests and for a look from the console.
  var logLines = [];
  window.carvemoorLog = logLines;
  function line(text) {
    logLines.push(text);
    var tag = 'carvemoor: report ';
    var at = text.indexOf(tag);
    if (at >= 0) {
      reportEl.textContent = text.slice(at + tag.length);
      window.carvemoorReport = JSON.parse(reportEl.textContent);
    }
  }

  // The bar: bytes of the wasm and the data file downloaded, against both sizes.
  var downloads = {};
  function progress(name, got, total) {
    downloads[name] = {got: got, total: total};
    var g = 0, t = 0;
    for (var k in downloads) { g += downloads[k].got; t += downloads[k].total; }
    if (t > 0) bar.style.width = Math.min(100, 100 * g / t).toFixed(0) + '%';
  }

  // Writes reach IndexedDB a moment after the last one, and at once when the page is hidden.
  var syncing = false, again = false, timer = 0;
  function syncData() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('carvemoor: storage: ' + err);
      window.carvemoorSynced = (window.carvemoorSynced || 0) + 1;
      if (again) { again = false; syncData(); }
    });
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncData(); });
  window.addEventListener('pagehide', syncData);

  // Browsers hold sound back until a gesture; some count only the end of a touch as one.
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  var Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); line(text); },
    printErr: function (text) { console.warn(text); line(text); },
    // The data file's progress comes as status text.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress('data', +m[1], +m[2]);
    },
    // The wasm is fetched here rather than by the loader, to show its download on the bar; it
    // is still compiled while it streams in.
    instantiateWasm: function (imports, done) {
      fetch('carvemoor.wasm').then(function (response) {
        if (!response.ok) throw new Error('carvemoor.wasm: HTTP ' + response.status);
        var total = +response.headers.get('Content-Length') || 0, got = 0, body = response.body;
        if (body && total) {
          var reader = body.getReader();
          body = new ReadableStream({
            pull: function (controller) {
              return reader.read().then(function (r) {
                if (r.done) return controller.close();
                got += r.value.length;
                progress('wasm', got, total);
                controller.enqueue(r.value);
              });
            }
          });
        }
        var counted = new Response(body, {headers: {'Content-Type': 'application/wasm'}});
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
        return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function (result) {
        done(result.instance, result.module);
      }).catch(function (err) {
        fail('Carvemoor could not be loaded: ' + err.message);
      });
      return {};
    },
    preRun: [function () {
      ENV.CARVEMOOR_RESOURCES = '/resources';
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      addRunDependency('carvemoor-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('carvemoor: storage: ' + err + ' (the data folder starts empty)');
        removeRunDependency('carvemoor-data');
      });
    }],
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      window.carvemoorStarted = performance.now();
    },
    onDataWritten: function () { clearTimeout(timer); timer = setTimeout(syncData, 100); },
    onAbort: function (what) { fail('Carvemoor stopped: ' + what); }
  };
  window.Module = Module;
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics context was lost; reload the page.');
  });

  var script = document.createElement('script');
  script.src = 'carvemoor.js';
  script.async = true;
  script.onerror = function () { fail('Carvemoor could not be loaded.'); };
  document.body.appendChild(script);
})();
