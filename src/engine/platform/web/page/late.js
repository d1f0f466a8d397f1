// The game's second download, tessera-late.data: the assets its first frame never shows (the sounds,
// the collection's pictures). It is fetched once the game draws, so it never competes with the
// start; its packager's script (tessera-late.js) then puts the files where the game looks for them,
// and the game takes each one up when it has come. Without it (a server that lost it, a network
// that failed half way) the game plays on, silent and without those pictures, and the page tries
// again when the browser is back online.
(function () {
  var state = (window.tesseraLate = { loaded: false, error: null, tries: 0 });

  function started() {
    var p = typeof Module !== 'undefined' && Module.tesseraPage;
    return p && p.firstFrameMs !== null;
  }

  function failed(why) {
    state.error = why;
    console.warn('tessera: the sounds and pictures did not come (' + why + '); the game plays on without them');
    window.addEventListener('online', load, { once: true });
  }

  function load() {
    state.tries++;
    state.error = null;
    fetch('tessera-late.data').then(function (res) {
      if (!res.ok) throw new Error('HTTP ' + res.status);
      return res.arrayBuffer();
    }).then(function (bytes) {
      // The packager's script asks for its bytes here before it would download them itself.
      Module['getPreloadedPackage'] = function (name) { return /tessera-late\.data$/.test(name) ? bytes : null; };
      var script = document.createElement('script');
      script.src = 'tessera-late.js';
      script.onload = function () { state.loaded = true; };
      script.onerror = function () { failed('tessera-late.js did not load'); };
      document.body.appendChild(script);
    }).catch(function (e) { failed(String(e.message || e)); });
  }

  (function wait() {
    if (!started()) { setTimeout(wait, 20); return; }
    load();
  })();
})();
