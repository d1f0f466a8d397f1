// The game's second download, tessera-late.data: the assets its first frame never shows (the sounds,
// the collection's pictures). It is fetched once the game draws, so it never competes with the
// start. It holds the files one after the other, as the first part's late-files.json lists them
// with their sizes; they are written under /assets in one go, and the game takes each one up when
// it has come. Without it (a server that lost it, a network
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
    }).then(function (buffer) {
      var list = JSON.parse(new TextDecoder().decode(FS.readFile('/assets/late-files.json')));
      var total = list.sizes.reduce(function (a, b) { return a + b; }, 0);
      if (buffer.byteLength !== total) throw new Error(buffer.byteLength + ' bytes, not ' + total);
      var at = 0;
      list.files.forEach(function (file, i) {
        var slash = file.lastIndexOf('/');
        FS.mkdirTree('/assets/' + file.slice(0, slash));
        FS.writeFile('/assets/' + file, new Uint8Array(buffer, at, list.sizes[i]));
        at += list.sizes[i];
      });
      state.loaded = true;
    }).catch(function (e) { failed(String(e.message || e)); });
  }

  (function wait() {
    if (!started()) { setTimeout(wait, 20); return; }
    load();
  })();
})();
