#include "engine/platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Scene.h"
#include "engine/render/RenderContext.h"

namespace {

// The GL driver that SDL loads for a window keeps a few allocations that LeakSanitizer cannot name
// once SDL has unloaded it; only the driver's set-up and tear-down run without leak tracking.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#endif
};

// Records what the window hands to the scene's lifecycle.
struct Recorder : te::Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

// The window's translation of platform events, with SDL's offscreen video driver (no display needed).
TEST(Window, MapsMouseKeysFocusAndClose) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<tessera::Window> w;
    {
        [[maybe_unused]] DriverAllocations untracked;
        w = tessera::Window::open({200, 300, "Tessera test", true});
    }
    unsetenv("SDL_VIDEODRIVER");
    if (!w) GTEST_SKIP() << "SDL's offscreen driver gave no GL window here";
    EXPECT_TRUE(te::RenderContext::glAvailable());
    te::Scene scene;
    auto& rec = scene.createObject("rec").addComponent<Recorder>();

    // Origin top left in the window, bottom left in the scene: y flips.
    push(mouse(SDL_MOUSEBUTTONDOWN, 20, 50));
    push(mouse(SDL_MOUSEMOTION, 60, 100));
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    push(esc);
    ASSERT_TRUE(w->pollEvents(scene));
    scene.step(1.0f / 60);
    EXPECT_TRUE(scene.input().pointerHeld());
    EXPECT_EQ(scene.input().pointerPosition(), te::Vector2(60, 300 - 100));
    EXPECT_TRUE(scene.input().keyDownThisFrame(te::Key::Escape)) << "Escape is the back key";
    EXPECT_EQ(scene.input().screenWidth, w->drawableWidth());

    // Losing focus lifts the finger and pauses once; minimised as well changes nothing more;
    // both must clear before the app resumes.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(w->pollEvents(scene));
    EXPECT_EQ(rec.seen, std::vector<std::string>{"pause"});
    EXPECT_TRUE(w->paused());
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    ASSERT_TRUE(w->pollEvents(scene));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"pause", "resume"}));
    scene.step(1.0f / 60);
    EXPECT_FALSE(scene.input().pointerHeld()) << "the focus loss released the finger";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(w->pollEvents(scene));
    [[maybe_unused]] DriverAllocations untracked;
    w.reset();
}
