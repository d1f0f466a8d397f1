// Wide windows (landscape phones, desktops): the game is laid out for a portrait phone, so the
// canvas stands in a 9:16 column centred on the page, which takes the menu's sky gradient around
// it. Windows at least as tall as 9:16 (phones held upright) keep the canvas filling the page.
// The game's window follows the canvas's box and SDL maps touches and the mouse into it.
(function () {
  var style = document.createElement('style');
  style.id = 'tessera-layout';
  style.textContent =
    '@media (min-aspect-ratio: 9/16) {\n' +
    '  html, body { background: linear-gradient(#8ec5fc, #e0c3fc) fixed; }\n' +
    '  #canvas { width: calc(100vh * 9 / 16); width: calc(100dvh * 9 / 16); margin: 0 auto;\n' +
    '            box-shadow: 0 0 24px rgba(43, 45, 66, 0.25); }\n' +
    '}\n';
  document.head.appendChild(style);
})();
