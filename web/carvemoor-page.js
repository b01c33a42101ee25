// The page around the game: WebGL 2 check, the downloads and their loading bar, arguments from
// the address, the data folder in the browser's persistent storage (IndexedDB), sound and a
// hidden tab, fullscreen on the first tap, the offline copy (sw.js), and the log and the autoplay
// report copied into the page. scripts/web-site puts it inside index.html.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var barBox = document.getElementById('bar');
  var bar = barBox.firstElementChild;
  var message = document.getElementById('message');
  var notice = document.getElementById('notice');
  var reportEl = document.getElementById('report');
  var DATA_DIR = '/data';
  // Decoded bytes of the downloads, written in by the build (the served copies are compressed,
  // so a response's Content-Length is not what its body counts up to).
  var SIZES = __CARVEMOOR_SIZES__;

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
  // ?editor=1 opens the level editor at start; ?fresh=1 starts over without the kept progress;
  // ?level=CODE plays a shared level.
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', DATA_DIR];
  if (query.get('autoplay') === '1') args.push('--autoplay');
  if (query.has('levels')) args.push('--levels', query.get('levels'));
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.get('editor') === '1') args.push('--editor');
  if (query.get('fresh') === '1') args.push('--fresh');
  // ?level=CODE plays a level someone shared (its code from the editor's COPY LEVEL).
  if (query.has('level')) args.push('--level-code', query.get('level'));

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

  // The bar: the program's bytes as they arrive take it to 90%, its compiling and start the rest.
  function progress(share) {
    var pct = Math.max(0, Math.min(100, Math.round(100 * share)));
    bar.style.width = pct + '%';
    barBox.setAttribute('aria-valuenow', pct);
  }

  // The program's download starts beside carvemoor.js's (see the end), and is compiled while it
  // streams in.
  var wasm;
  function fetchProgram() {
    wasm = fetch('carvemoor.wasm').then(function (response) {
      if (!response.ok) throw new Error('carvemoor.wasm: HTTP ' + response.status);
      var total = SIZES['carvemoor.wasm'], got = 0, reader = response.body.getReader();
      return new Response(new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) return controller.close();
            got += r.value.length;
            progress(0.9 * got / total);
            controller.enqueue(r.value);
          });
        }
      }), {headers: {'Content-Type': 'application/wasm'}});
    });
  }

  // A message over the game that goes by itself (the game goes on under it).
  var noticeTimer = 0;
  function tell(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }

  // --- The data folder in IndexedDB -----------------------------------------------------------
  // IDBFS trusts every stored record: one it cannot read throws inside its callbacks, and the
  // copy neither finishes nor reports. So before each copy the records are checked: a record
  // with a bad time or kind but readable contents is mended; one whose contents cannot be read
  // is taken out, with a message naming it. The rest of the folder is kept either way.
  function isBytes(c) { return ArrayBuffer.isView(c) || Array.isArray(c); }
  function checkRecords(done) {
    IDBFS.getDB(DATA_DIR, function (err, db) {
      if (err) return done(err);
      var problems = [];
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        tx.oncomplete = function () { done(null, problems); };
        tx.onerror = tx.onabort = function () { done(tx.error || new Error('the check was aborted')); };
        tx.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          var v = cursor.value, path = String(cursor.key);
          var dir = v && typeof v.mode === 'number' && FS.isDir(v.mode);
          if (!v || (!dir && !isBytes(v.contents))) {
            cursor.delete();
            problems.push(path + ' could not be read and was taken out of the stored folder');
          } else if (!(v.timestamp instanceof Date) || isNaN(v.timestamp.getTime()) || typeof v.mode !== 'number') {
            v.timestamp = new Date();
            if (typeof v.mode !== 'number') v.mode = 33188;  // a regular file, rw-r--r--
            cursor.update(v);
            problems.push(path + ' had a damaged date and was mended');
          }
          cursor.continue();
        };
      } catch (e) {
        done(e);
      }
    });
  }

  // One copy between the folder and IndexedDB (populate: from IndexedDB), never left hanging.
  function copyData(populate, done) {
    var finished = false;
    function finish(err, problems) {
      if (finished) return;
      finished = true;
      clearTimeout(watchdog);
      done(err, problems || []);
    }
    var watchdog = setTimeout(function () { finish(new Error('the browser storage did not answer in 15 s')); }, 15000);
    checkRecords(function (err, problems) {
      if (err) return finish(err);
      try {
        FS.syncfs(populate, function (err2) { finish(err2, problems); });
      } catch (e) {
        finish(e, problems);
      }
    });
  }

  function storageProblems(problems) {
    problems.forEach(function (p) {
      console.warn('carvemoor: storage: ' + p);
      line('carvemoor: storage: ' + p);
    });
    if (problems.length) tell('Browser storage: ' + problems.join('; ') + '.');
  }

  // Writes reach IndexedDB a moment after the last one, and at once when the page is hidden.
  var syncing = false, again = false, timer = 0;
  function syncData() {
    if (syncing) { again = true; return; }
    syncing = true;
    copyData(false, function (err, problems) {
      syncing = false;
      storageProblems(problems);
      if (err) {
        var text = 'carvemoor: storage: not saved in the browser: ' + (err.message || err);
        console.error(text);
        line(text);
        tell('Not saved in the browser\u2019s storage (' + (err.message || err) + '). The game goes on; what you saved stays until the page is closed.');
      }
      window.carvemoorSynced = (window.carvemoorSynced || 0) + 1;
      if (again) { again = false; syncData(); }
    });
  }
  window.addEventListener('pagehide', syncData);

  // --- Sound, a hidden tab, fullscreen --------------------------------------------------------
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  // Browsers hold sound back until a gesture; some count only the end of a touch as one. The
  // first tap on a phone also takes the page to fullscreen, where the browser allows it.
  var wentFullscreen = false;
  function gesture() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
    if (!wentFullscreen && matchMedia('(pointer: coarse)').matches && !matchMedia('(display-mode: standalone)').matches) {
      wentFullscreen = true;
      var el = document.documentElement;
      if (el.requestFullscreen && !document.fullscreenElement) el.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, gesture, true);
  });
  // Hidden: the game pauses on the window's hidden event; the sound stops here and comes back
  // with the tap that resumes the run.
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
      syncData();
    }
  });

  var Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); line(text); },
    printErr: function (text) { console.warn(text); line(text); },
    instantiateWasm: function (imports, done) {
      wasm.then(function (counted) {
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
        return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function (result) {
        progress(0.95);
        done(result.instance, result.module);
      }).catch(function (err) {
        fail('Carvemoor could not be loaded: ' + err.message);
      });
      return {};
    },
    preRun: [function () {
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      addRunDependency('carvemoor-data');
      copyData(true, function (err, problems) {
        storageProblems(problems);
        if (err) {
          var text = 'carvemoor: storage: the saved folder could not be read (' + (err.message || err) + '); what could be read is there';
          console.error(text);
          line(text);
          tell('Browser storage could not be read (' + (err.message || err) + ').');
        }
        removeRunDependency('carvemoor-data');
      });
    }],
    onRuntimeInitialized: function () {
      progress(1);
      loading.style.display = 'none';
      window.carvemoorStarted = performance.now();
      // The offline copy, once the game runs (its downloads never compete with the game's own).
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('carvemoor: no offline copy: ' + e.message); });
      }
    },
    // The game's start-up (main) ends here; the main loop's frames follow.
    postRun: [function () { window.carvemoorMainDone = performance.now(); }],
    onDataWritten: function () { clearTimeout(timer); timer = setTimeout(syncData, 100); },
    onAbort: function (what) { fail('Carvemoor stopped: ' + what); }
  };
  window.Module = Module;
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics context was lost; reload the page.');
  });

  // The downloads start once the loading text is on the screen: it shows at once, and the
  // program's bytes never hold back that first paint.
  var downloading = false;
  function download() {
    if (downloading) return;
    downloading = true;
    fetchProgram();
    var script = document.createElement('script');
    script.src = 'carvemoor.js';
    script.async = true;
    script.onerror = function () { fail('Carvemoor could not be loaded.'); };
    document.body.appendChild(script);
  }
  requestAnimationFrame(function () { setTimeout(download, 0); });
  if (document.hidden) download();  // a page opened in the background paints nothing yet
})();
