// The page side of the web backends, run inside the module before main():
//  - the data folder /data lives in IndexedDB (IDBFS): loaded before main() starts, saved after
//    every frame that changed a file in it, and at once when the page is hidden or closed;
//  - the page's visibility pauses and resumes the app;
//  - the browser's back navigation is the back key, once the player has touched the page (browsers
//    skip history entries a page added without a user gesture);
//  - figures for tests and the developer: frames drawn, time of the first frame, saves.
(function () {
  var DATA = '/data';
  var args = ['--assets', '/assets', '--data-dir', DATA];
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  // A developer's trace of the game state per frame, in the page's memory (never the data folder).
  if (query.has('trace')) args.push('--trace', '/tmp/trace.jsonl');
  // A recording of the run, in the page's memory at /tmp/run.rec, to replay on the desktop.
  if (query.has('record')) args.push('--record', '/tmp/run.rec');
  // Stop after this many seconds of play (the last frame stays on the canvas): tests, benchmarks.
  // A settings server for this run, only on the page's own origin: a link must not point the game
  // at someone else's server.
  var server = query.get('settings-server');
  if (server) {
    var url = null;
    try { url = new URL(server, location.href); } catch (e) { }
    if (url && url.origin === location.origin) args.push('--settings-server', url.href);
    else console.warn('tessera: ignoring a settings server not on this page\'s origin: ' + server);
  }
  // ?hold: the main loop pauses after the first frame, which stays on the canvas until
  // Module.resumeMainLoop() (tests compare it with the desktop's first frame).
  var holdFirst = query.has('hold');
  var seconds = Number(query.get('seconds'));
  if (seconds > 0 && seconds < 1e6) args.push('--seconds', String(seconds));
  Module['arguments'] = (Module['arguments'] || []).concat(args);
  if (!Module['canvas']) Module['canvas'] = document.getElementById('canvas');

  var page = {
    frames: 0,
    firstFrameMs: null,
    saves: 0,
    saveErrors: 0,
    exitCode: null,
    syncing: false,
    again: false,
    lastState: null,
  };
  Module.tesseraPage = page;

  // Names, sizes and change times of every file under /data: a change of any is a reason to save.
  function state() {
    var parts = [];
    (function walk(dir) {
      var names = FS.readdir(dir);
      for (var i = 0; i < names.length; i++) {
        if (names[i] === '.' || names[i] === '..') continue;
        var p = dir + '/' + names[i];
        var st = FS.stat(p);
        if (FS.isDir(st.mode)) { parts.push(p + '/'); walk(p); }
        else parts.push(p + ':' + st.size + ':' + st.mtime.getTime());
      }
    })(DATA);
    return parts.join('|');
  }

  // One save at a time; changes made meanwhile are saved right after it.
  function save() {
    if (page.syncing) { page.again = true; return; }
    page.syncing = true;
    page.lastState = state();
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) { page.saveErrors++; console.error('tessera: saving the data folder failed:', err); }
      else page.saves++;
      if (page.again) { page.again = false; save(); }
    });
  }

  page.frameDone = function () {
    page.frames++;
    if (state() !== page.lastState) save();
  };
  page.saveNow = function () { save(); };
  page.pending = function () { return page.syncing || page.again; };
  page.firstFrame = function () {
    page.firstFrameMs = performance.now();
    console.log('tessera: first frame at ' + page.firstFrameMs.toFixed(0) + ' ms');
    if (holdFirst) Module['pauseMainLoop']();
  };
  page.ended = function (code) {
    page.exitCode = code;
    var note = document.getElementById('status');
    if (note) { note.dataset.ended = '1'; note.textContent = 'The game has ended. Reload the page to play again.'; note.hidden = false; }
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('tessera-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('tessera: the stored data could not be loaded:', err);
      page.lastState = state();
      removeRunDependency('tessera-data');
    });
  }]);

  var onAbort = Module['onAbort'];
  Module['onAbort'] = function (what) {
    var note = document.getElementById('status');
    if (note) { note.dataset.ended = '1'; note.textContent = 'The game stopped: ' + what; note.hidden = false; }
    if (onAbort) onAbort(what);
  };

  function hidden(h) { if (Module['_tessera_page_hidden']) Module['_tessera_page_hidden'](h ? 1 : 0); }
  document.addEventListener('visibilitychange', function () { hidden(document.hidden); });
  window.addEventListener('pagehide', function () { hidden(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) hidden(false); });

  var armed = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ tessera: 'game' }, '');
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (t) {
    window.addEventListener(t, arm, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!armed) return;
    history.pushState({ tessera: 'game' }, '');
    if (Module['_tessera_page_back']) Module['_tessera_page_back']();
  });
})();
