// A lost WebGL context (the browser drops it under memory pressure, or a phone's background tab):
// the frames stop until the browser gives it back, then the renderers build every GL object anew
// from the scene (RenderContext's new context id) and the game goes on where it was. Without
// preventDefault() on the loss the browser would never restore the context.
(function () {
  var ctx = { lost: 0, restored: 0, isLost: false };
  Module.tesseraContext = ctx;

  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    var canvas = Module['canvas'];
    if (!canvas) return;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      ctx.lost++;
      ctx.isLost = true;
      console.warn('tessera: the WebGL context was lost; waiting for the browser to restore it');
      if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    });
    canvas.addEventListener('webglcontextrestored', function () {
      ctx.restored++;
      ctx.isLost = false;
      console.log('tessera: the WebGL context was restored; rebuilding its objects');
      // A restored context has none of the extensions the GL layer had enabled.
      if (typeof GL !== 'undefined' && GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
      }
      if (Module['_tessera_page_context_restored']) Module['_tessera_page_context_restored']();
      if (Module['resumeMainLoop']) Module['resumeMainLoop']();
    });
  }]);
})();
