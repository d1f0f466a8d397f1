// Registers the page's service worker (sw.js: the page's files kept for offline play) and tells the
// player when a newer build has been downloaded: a small notice whose button lets it in and loads
// the page again. Without the button the newer build takes over at the next load.
(function () {
  if (!('serviceWorker' in navigator)) return;
  var sw = navigator.serviceWorker;
  var page = (window.tesseraOffline = { ready: false, updateReady: false, error: null });

  function notice(waiting) {
    page.updateReady = true;
    if (document.getElementById('update')) return;
    var box = document.createElement('div');
    box.id = 'update';
    box.setAttribute('role', 'status');
    box.style.cssText = 'position:fixed;left:50%;bottom:16px;transform:translateX(-50%);z-index:10;' +
      'background:#2b2d42;color:#fff;font:15px/1.3 sans-serif;padding:10px 14px;border-radius:10px;' +
      'display:flex;gap:12px;align-items:center;box-shadow:0 2px 10px rgba(0,0,0,.3)';
    var text = document.createElement('span');
    text.textContent = 'A new version is ready.';
    var button = document.createElement('button');
    button.textContent = 'Reload';
    button.style.cssText = 'font:inherit;border:0;border-radius:7px;padding:6px 12px;background:#ff8a3d;color:#fff';
    button.addEventListener('click', function () { waiting.postMessage('tessera-activate'); });
    box.appendChild(text);
    box.appendChild(button);
    document.body.appendChild(box);
  }

  // A worker that finished installing while another one controls the page is a newer build.
  function watch(worker) {
    if (!worker) return;
    var check = function () { if (worker.state === 'installed' && sw.controller) notice(worker); };
    check();
    worker.addEventListener('statechange', check);
  }

  var reloading = false;
  sw.addEventListener('controllerchange', function () {
    // Only a takeover that the player asked for reloads; the first install's claim does not.
    if (page.updateReady && !reloading) { reloading = true; location.reload(); }
  });

  // Only once the game draws: the install downloads and checks every file of the build again,
  // which would otherwise compete with the game's own start for the network and the cores.
  function started() {
    var p = typeof Module !== 'undefined' && Module.tesseraPage;
    return p && (p.firstFrameMs !== null || p.exitCode !== null);
  }
  (function wait() {
    if (!started()) { setTimeout(wait, 100); return; }
    sw.register('sw.js').then(function (reg) {
      watch(reg.waiting);
      watch(reg.installing);
      reg.addEventListener('updatefound', function () { watch(reg.installing); });
      return sw.ready;
    }).then(function () {
      page.ready = true;
    }).catch(function (e) {
      page.error = String(e);
      console.warn('tessera: no offline copy of the page: ' + e);
    });
  })();
})();
