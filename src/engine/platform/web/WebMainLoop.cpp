// The page's main loop: the browser calls one frame per animation frame. After each frame the data
// folder is saved to IndexedDB when a file in it changed (page/pre.js); hiding the page pauses the
// app at once (its stored settings commit) and saves again, since a hidden page gets no frames.
#include <SDL.h>
#include <emscripten.h>


#include "engine/platform/MainLoop.h"

// Calls into page/pre.js.
EM_JS(void, tessera_page_after_frame, (int first), {
    if (first) Module.tesseraPage.firstFrame();
    Module.tesseraPage.frameDone();
});

EM_JS(void, tessera_page_save_now, (), { Module.tesseraPage.saveNow(); });

EM_JS(void, tessera_page_ended, (int code), { Module.tesseraPage.ended(code); });

namespace te {

namespace {

std::shared_ptr<MainLoop::Loop> g_loop;
bool g_firstFrame = true;

void frame() {
    if (!g_loop) return;
    const bool more = g_loop->frame();
    tessera_page_after_frame(g_firstFrame ? 1 : 0);
    g_firstFrame = false;
    if (more) return;
    emscripten_cancel_main_loop();
    auto loop = std::move(g_loop);
    const int code = loop->finish ? loop->finish() : 0;
    tessera_page_save_now();
    tessera_page_ended(code);
}

}  // namespace

int MainLoop::run(std::shared_ptr<Loop> loop) {
    g_loop = std::move(loop);
    g_firstFrame = true;
    // 0 frames per second: one frame per animation frame; do not block this call.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

}  // namespace te

extern "C" {

/// The page went out of sight or came back (visibilitychange, pagehide).
EMSCRIPTEN_KEEPALIVE void tessera_page_hidden(int hidden) {
    if (!te::g_loop || !te::g_loop->hidden) return;
    te::g_loop->hidden(hidden != 0);
    if (hidden) tessera_page_save_now();
}

/// The browser's back navigation: the device's back key, pressed and released.
EMSCRIPTEN_KEEPALIVE void tessera_page_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

}
