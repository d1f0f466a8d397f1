#include "engine/platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/FileBytes.h"
#include "engine/core/Scene.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "support/TempDir.h"

namespace {

bool onPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string readAll(const std::filesystem::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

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

// Starts the real game window under Xvfb, drags across it with xdotool and checks the screenshot.
// The game ends itself after a few seconds of its own clock; xdotool waits for the window to map.
TEST(Window, RunsUnderXvfbTakesADragAndWritesAScreenshot) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is missing (apt install xvfb xdotool)";
    std::string game = std::string(TESSERA_BINARY_DIR) + "/tessera";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "build the tessera target first: " << game;
    te::testing::TempDir dir;
    auto shot = dir / "window.png";
    auto out = dir / "out.txt";
    // The X11 and GL driver libraries that SDL loads and unloads leave a few allocations behind that
    // LeakSanitizer cannot attribute (their modules are gone at exit); the game's own code is
    // leak-checked by the headless and offscreen tests. Every other sanitizer check stays on.
    std::string script = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" \"" + game +
                         "\" --data-dir \"" + dir.str() + "\" --seconds 4 --screenshot \"" + shot.string() +
                         "\" > \"" + out.string() +
                         "\" 2>&1 & pid=$!; "
                         "wid=$(xdotool search --sync --onlyvisible --name '^Tessera$' | head -n1); "
                         "xdotool mousemove --window \"$wid\" 150 480 mousedown 1 "
                         "mousemove --window \"$wid\" 250 470 mousemove --window \"$wid\" 350 460 mousemove "
                         "--window \"$wid\" 420 450 "
                         "mouseup 1 key --window \"$wid\" Escape; wait $pid";
    std::string cmd = "xvfb-run -a -s '-screen 0 720x1280x24' sh -c '";
    // Quote the script for the outer single quotes.
    for (char c : script) cmd += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += "'";
    int rc = std::system(cmd.c_str());
    std::string log = readAll(out);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("session: presses=1"), std::string::npos)
        << "the press reached the scene, and quit reached it: " << log;
    EXPECT_NE(log.find("back=1"), std::string::npos) << "Escape arrives as the back key: " << log;
    auto img = te::Png::read(shot.string());
    ASSERT_TRUE(img) << log;
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img->pixels.size(); i += 4 * 97)
        colours.insert(uint32_t(img->pixels[i]) << 16 | uint32_t(img->pixels[i + 1]) << 8 |
                       img->pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "a blank or single-colour screenshot";
}
