// A plain progress bar under the page's status line while the game's data downloads (the module
// reports it as "Downloading data... (loaded/total)"); it goes when the game starts. The game's own
// loading window comes after it, drawn by the game.
(function () {
  var bar = document.createElement('progress');
  bar.id = 'progress';
  bar.max = 1;
  bar.style.cssText = 'position:fixed;left:20%;width:60%;top:calc(40% + 2.2em);height:6px;pointer-events:none';
  document.body.appendChild(bar);  // indeterminate until the first figures arrive

  var status = Module.setStatus;
  Module.setStatus = function (text) {
    if (status) status(text);
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) bar.value = Math.min(1, Number(m[1]) / Number(m[2]));
    if (!text || text === 'Running...') bar.hidden = true;
  };
  Module.onAbort = (function (onAbort) {
    return function (what) { bar.hidden = true; if (onAbort) onAbort(what); };
  })(Module.onAbort);
})();
