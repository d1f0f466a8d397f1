// One tab at a time plays on the page's data folder. Each tab writes back its own stored values,
// so two playing on one IndexedDB folder would undo each other's progress (the desktop holds
// tessera.lock for the same reason). The tab that holds the Web Lock runs the game for its whole
// life; a tab opened beside it says so over the canvas and never starts the game, so it writes
// nothing. When the first tab goes its lock passes to the waiting tab, which reloads to start from
// what the first one saved.
(function () {
  var NAME = 'tessera-data-folder:/data';
  var tabs = { state: 'asking', note: null };
  Module.tesseraTabs = tabs;

  function say(text) {
    var note = tabs.note || document.createElement('div');
    if (!tabs.note) {
      note.id = 'tab-note';
      note.setAttribute('role', 'alert');
      note.style.cssText = 'position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
        'text-align:center;padding:0 2em;background:rgba(0,0,0,0.85);color:#eee;z-index:10;' +
        'font:18px/1.5 sans-serif';
      document.body.appendChild(note);
      tabs.note = note;
    }
    note.textContent = text;
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks) {
      // Only secure contexts (https, loopback) have Web Locks: play without one, as before.
      tabs.state = 'unlocked';
      console.warn('tessera: this browser offers no Web Locks here; a second tab could undo this one\'s progress');
      return;
    }
    addRunDependency('tessera-tab');
    // The lock is held until the tab goes: the callback's promise never settles.
    var forever = function () { return new Promise(function () {}); };
    locks.request(NAME, { ifAvailable: true }, function (lock) {
      if (lock) {
        tabs.state = 'owner';
        removeRunDependency('tessera-tab');
        return forever();
      }
      tabs.state = 'waiting';
      say('Tessera is already open in another tab or window. ' +
          'This one waits without saving anything, and starts when the other one is closed.');
      console.log('tessera: another tab holds the data folder; waiting');
      locks.request(NAME, function () {
        // What this tab loaded may be older than what the other tab saved last: start afresh.
        tabs.state = 'reloading';
        say('Starting…');
        location.reload();
        return forever();
      });
      return undefined;
    });
  }]);
})();
