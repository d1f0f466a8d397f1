// The window's platform part in the page: a WebGL 2 context on the page's canvas, frames paced by
// the browser (one per animation frame).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/sdl/WindowPlatform.h"
#include "engine/render/RenderContext.h"

namespace tessera {

const char* requestGlContext() {
    // OpenGL ES 3.0 is WebGL 2; the renderers' shaders are written for GLSL ES 3.00 as well.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    return "WebGL 2";
}

// SDL sizes the canvas in device pixels and reports that as the window's size too: the page's own
// pixels are the browser's.
double pixelDensity(int, int) {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

// SDL's swap interval would retime the browser's main loop: leave it to the animation frames.
void configureGlContext() {}

FramePacer::FramePacer() : m_lastTick(SDL_GetPerformanceCounter()), m_nextDue(m_lastTick) {}

// The browser calls each frame when the display wants one; waiting here would only block the page.
double FramePacer::pace(int) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = double(now - m_lastTick) / double(SDL_GetPerformanceFrequency());
    m_lastTick = m_nextDue = now;
    return dt;
}

}  // namespace tessera

extern "C" {

/// The browser gave back a lost WebGL context: every GL object made before is gone, so the
/// renderers must build theirs anew on the next frame.
EMSCRIPTEN_KEEPALIVE void tessera_page_context_restored() {
    te::RenderContext::newContext();
}
}
