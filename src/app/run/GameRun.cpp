#include "app/run/GameRun.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/run/DataFolderLock.h"
#include "app/run/GameSession.h"
#include "app/run/RecordingRun.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/sdl/Window.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"

namespace tessera {

namespace {

bool writeScreenshot(const std::string& path) {
    te::Picture img = te::FrameCapture::read();
    std::string why = "nothing was drawn";
    if (img.empty() || !te::Png::write(path, img, false, &why)) {
        std::fprintf(stderr, "tessera: could not write the screenshot '%s': %s\n", path.c_str(), why.c_str());
        return false;
    }
    std::printf("screenshot: %s (%dx%d)\n", path.c_str(), img.width, img.height);
    return true;
}

// How long a headless run lasts when no --seconds is given: long enough for --levels, else a glance.
double headlessLimit(const AppOptions& o) {
    if (o.seconds > 0) return o.seconds;
    return o.levels > 0 ? 3600.0 : 10.0;
}

// Headless: the virtual clock, as fast as the CPU allows. With a screenshot an offscreen context is
// made, but only the last frame is drawn: software GL would otherwise dominate the run.
int runHeadless(const AppOptions& o) {
    std::unique_ptr<te::OffscreenContext> gl;
    if (!o.screenshot.empty()) {
        gl = te::OffscreenContext::create(o.width, o.height);
        if (!gl) {
            std::fprintf(
                stderr,
                "tessera: no offscreen OpenGL for --screenshot (EGL surfaceless and SDL offscreen failed)\n");
            return 1;
        }
        te::RenderContext::setGlAvailable(false);
    }
    int code = 0;
    {
        te::Scene scene;
        scene.input().screenWidth = o.width;
        scene.input().screenHeight = o.height;
        RunCapture capture = startCapture(o, scene);  // --record, --trace (RecordingRun.h)
        if (!capture.ok) return 1;
        GameSession session(scene, o);
        if (!session.ok()) return session.failureExitCode();
        te::SceneRunner runner(scene, o.frameDt);
        const double seconds = headlessLimit(o);
        const double dt = o.frameDt;
        // Frames until the virtual clock reaches `seconds` (half a frame of slack against rounding).
        while (scene.clock().realtime + dt * 0.5 < seconds) {
            bool last = scene.clock().realtime + dt * 1.5 >= seconds;
            if (last && gl) te::RenderContext::setGlAvailable(true);
            const auto frameStart = std::chrono::steady_clock::now();
            runner.step();
            const bool over = session.afterFrame();
            session.addFrameTime(std::chrono::steady_clock::now() - frameStart);
            if (over) {
                // The run is over: draw this last frame for the screenshot.
                if (gl && !last) {
                    te::RenderContext::setGlAvailable(true);
                    runner.step();
                }
                break;
            }
        }
        if (gl) {
            te::RenderContext::setGlAvailable(true);
            if (!writeScreenshot(o.screenshot)) code = 1;
        }
        scene.applicationQuit();
        session.printSummary();
    }
    return code;
}

// A windowed run: its state lives on the heap between frames, since the browser drives the frames
// of the page after the call that started them has returned.
struct WindowedRun {
    AppOptions o;
    std::unique_ptr<Window> window;
    std::unique_ptr<te::Scene> scene;
    RunCapture capture;
    std::unique_ptr<GameSession> session;
    bool shot = false;
    int code = 0;
    double dt = 1.0 / 60.0, pending = 0;

    bool frame() {
        if (!window->pollEvents(*scene)) return false;
        if (window->paused()) {
            // A paused app runs no frames; the real clock still moves on.
            pending += window->pace(30);
            return true;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        scene->step(static_cast<float>(dt + pending));
        pending = 0;
        bool last = (o.seconds > 0 && scene->clock().realtime >= o.seconds) || session->afterFrame();
        session->addFrameTime(std::chrono::steady_clock::now() - frameStart);
        if (last && !o.screenshot.empty()) {
            shot = true;
            if (!writeScreenshot(o.screenshot)) code = 1;
        }
        window->swap();
        if (last) return false;
        dt = window->pace(scene->clock().targetFrameRate);
        return true;
    }

    int finish() {
        if (!o.screenshot.empty() && !shot) {
            // Closed by the player: draw the final state once more, since the back buffer is gone.
            scene->step(0);
            if (!writeScreenshot(o.screenshot)) code = 1;
        }
        scene->applicationQuit();
        session->printSummary();
        session.reset();
        capture = {};
        scene.reset();
        window.reset();
        return code;
    }
};

int runWindowed(const AppOptions& o) {
    auto run = std::make_shared<WindowedRun>();
    run->o = o;
    run->window = Window::open({o.width, o.height});
    if (!run->window) return 1;
    run->scene = std::make_unique<te::Scene>();
    te::Scene& scene = *run->scene;
    scene.input().screenWidth = run->window->drawableWidth();
    scene.input().screenHeight = run->window->drawableHeight();
    run->capture = startCapture(o, scene);  // --record, --trace (RecordingRun.h)
    if (!run->capture.ok) return 1;
    run->session = std::make_unique<GameSession>(scene, o);
    if (!run->session->ok()) {
        const int code = run->session->failureExitCode();
        // The player started it from a desktop, maybe with no terminal to read: say it on screen too.
        if (code == DataFolderLock::kFolderInUseExit)
            run->window->alert("Tessera is already running", run->session->failureMessage());
        return code;
    }
    auto loop = std::make_shared<te::MainLoop::Loop>();
    loop->frame = [run] { return run->frame(); };
    loop->finish = [run] { return run->finish(); };
    loop->hidden = [run](bool hidden) { run->window->setHidden(*run->scene, hidden); };
    return te::MainLoop::run(std::move(loop));
}

// The game a replay runs: the same session as a headless run, in the replay's data folder.
std::shared_ptr<void> replayedSession(te::Scene& scene, const AppOptions& o) {
    auto session = std::make_shared<GameSession>(scene, o);
    return session->ok() ? session : nullptr;
}

}  // namespace

int runGame(const AppOptions& o) {
    // A replay reads the recorded clock; every other run may start the date where it is told.
    struct WallClockStart {
        explicit WallClockStart(bool on) : on(on) {}
        ~WallClockStart() {
            if (on) te::WallClock::startAt(std::nullopt);  // the next run in this process starts clean
        }
        bool on;
    } wallStart(o.replay.empty() && o.wallClockMs);
    if (wallStart.on) te::WallClock::startAt(o.wallClockMs);
    if (!o.replay.empty()) return runReplayOf(o, replayedSession);  // --replay (RecordingRun.h)
    return o.headless ? runHeadless(o) : runWindowed(o);
}

}  // namespace tessera
