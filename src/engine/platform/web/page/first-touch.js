// The player's first touch is the page's one chance at what browsers allow only after a gesture:
//  - sound: the browser starts the game's audio context suspended; it is resumed on the gesture.
//    Emscripten's own hook tries on touchstart, which is no gesture to the browser, and then stops
//    listening, so a phone's first drag would leave the game silent;
//  - full screen, and the portrait lock that only a full-screen page may take.
// A refusal (a desktop browser's orientation lock, an iframe without full-screen permission) is
// logged and otherwise ignored: the game plays the same in a window.
(function () {
  var state = (window.tesseraFirstTouch = { screen: null, orientation: null });

  function audioContext() {
    var sdl = typeof Module !== 'undefined' && Module['SDL2'];
    return sdl && sdl.audioContext;
  }

  function resumeAudio() {
    var ctx = audioContext();
    if (!ctx || ctx.state !== 'suspended') return;
    ctx.resume().catch(function (e) { console.log('tessera: the sound did not start: ' + e); });
  }

  function fullScreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) { state.screen = 'unavailable'; return; }
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      state.screen = 'full';
      var o = screen.orientation;
      if (!o || !o.lock) { state.orientation = 'unavailable'; return; }
      return o.lock('portrait').then(function () { state.orientation = 'portrait'; });
    }).catch(function (e) {
      if (!state.screen) state.screen = 'refused';
      else state.orientation = 'refused';
      console.log('tessera: full screen or portrait lock refused: ' + e.message);
    });
  }

  // pointerdown is a gesture for a mouse, touchend for a finger; every one of them tries the sound
  // until it runs (a context made after the first touch, a resume refused), full screen only once.
  var asked = false;
  function activating(e) {
    if (navigator.userActivation) return navigator.userActivation.isActive;
    return e.type !== 'pointerdown' || e.pointerType === 'mouse';
  }
  function gesture(e) {
    resumeAudio();
    if (asked || !activating(e)) return;
    asked = true;
    fullScreen();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) {
    window.addEventListener(t, gesture, { capture: true, passive: true });
  });
})();
