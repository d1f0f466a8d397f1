// The page's debug log: a ring of the last lines of this run (at most MAX_LINES lines and MAX_BYTES
// characters; the game already caps the lines a second), kept in memory and written now and then
// to an IndexedDB database of its own, "tessera-log", under the key "tessera.log". It stays out of
// the data folder, so a flood of lines never keeps the folder's save busy.
//   Module.tesseraLog.text()     the ring as one text
//   Module.tesseraLog.flush()    writes it now (resolves when stored)
(function () {
  var MAX_LINES = 2000, MAX_BYTES = 256 * 1024, FLUSH_MS = 20000;
  var DB = 'tessera-log', STORE = 'log', KEY = 'tessera.log';
  var log = { lines: [], chars: 0, evicted: 0, flushes: 0, dirty: false, writing: null,
              maxLines: MAX_LINES, maxChars: MAX_BYTES, db: DB, store: STORE, key: KEY };
  Module.tesseraLog = log;

  log.add = function (text, dateMs) {
    var line = new Date(dateMs === undefined ? Date.now() : dateMs).toISOString() + ' ' + text;
    if (line.length > MAX_BYTES / 8) line = line.slice(0, MAX_BYTES / 8) + '…';
    log.lines.push(line);
    log.chars += line.length + 1;
    while (log.lines.length > MAX_LINES || log.chars > MAX_BYTES) {
      log.chars -= log.lines.shift().length + 1;
      log.evicted++;
    }
    log.dirty = true;
  };
  log.text = function () { return log.lines.join('\n') + (log.lines.length ? '\n' : ''); };

  function open() {
    return new Promise(function (resolve, reject) {
      var req = indexedDB.open(DB, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }

  // One write at a time; only when lines came since the last (a tab that never ran writes nothing).
  log.flush = function () {
    if (log.writing) return log.writing.then(function () { return log.dirty ? log.flush() : undefined; });
    if (!log.dirty || typeof indexedDB === 'undefined') return Promise.resolve();
    log.dirty = false;
    var text = log.text();
    log.writing = open().then(function (db) {
      return new Promise(function (resolve, reject) {
        var tx = db.transaction([STORE], 'readwrite');
        tx.objectStore(STORE).put(text, KEY);
        tx.oncomplete = function () { db.close(); resolve(); };
        tx.onerror = function () { db.close(); reject(tx.error); };
      });
    }).then(function () { log.flushes++; }, function (e) {
      log.dirty = true;
      console.warn('tessera: the debug log could not be stored:', e);
    }).then(function () { log.writing = null; });
    return log.writing;
  };

  setInterval(function () { log.flush(); }, FLUSH_MS);
  document.addEventListener('visibilitychange', function () { if (document.hidden) log.flush(); });
  window.addEventListener('pagehide', function () { log.flush(); });
})();
