// The real game window under Xvfb: a drag across it with xdotool reaches the scene as one press,
// Escape as the back key, and the screenshot written on quit is the drawn game. When to act comes
// from the trace, the game's own clock as it is written, never from the wall clock.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/render/Png.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XServer.h"
#include "support/game/GameFiles.h"

using te::testing::ChildProcess;
using te::testing::XServer;

TEST(Window, RunsUnderXvfbTakesADragAndWritesAScreenshot) {
    if (!XServer::onPath("Xvfb") || !XServer::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is missing (apt install xvfb xdotool)";
    const std::string game = te::testing::gameBinary();
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "build the tessera target first: " << game;
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    te::testing::TempDir dir;
    const auto shot = dir / "window.png";
    const auto err = dir / "err.txt";
    // The X11 and GL driver libraries that SDL loads and unloads leave a few allocations behind that
    // LeakSanitizer cannot attribute (their modules are gone at exit); the game's own code is
    // leak-checked by the headless and offscreen tests. Every other sanitizer check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A minute is only the upper bound: the run is asked to quit once it has taken the input, since
    // a loaded machine's first frames (shaders compiled by software GL) can use up a short one.
    ChildProcess::Options o =
        te::testing::gameProcess({"--data-dir", dir.str(), "--seconds", "60", "--screenshot", shot.string(),
                                  "--trace", "/dev/stdout"});
    o.env = {"DISPLAY=" + x.display(),
             "ASAN_OPTIONS=" + (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0"};
    o.err = ChildProcess::Sink::toFile(err);
    ChildProcess run(std::move(o));
    ASSERT_TRUE(run.started()) << run.error();

    // The run's own lines apart from its trace; the game time of the last frame read.
    std::string log;
    double now = 0;
    auto traceUntil = [&](double gameTime) {
        while (auto l = run.line()) {
            auto frame = nlohmann::json::parse(*l, nullptr, false);
            if (frame.is_discarded()) {
                log += *l + "\n";
                continue;
            }
            now = frame.value("time", 0.0);
            if (now >= gameTime) return true;
        }
        return false;
    };
    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        int code = -1;
        const std::string out =
            ChildProcess::output({.argv = std::move(args), .env = {"DISPLAY=" + x.display()}}, code, 60);
        EXPECT_EQ(code, 0) << "xdotool failed";
        return out.substr(0, out.find('\n'));
    };

    // The first frames drawn, the window is up: a second of game time also lets the level settle.
    ASSERT_TRUE(traceUntil(1.0)) << log << te::readFileBytes(err).value_or("");
    const std::string wid = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tessera$"});
    ASSERT_FALSE(wid.empty());
    // Down, across and up in frames of their own, as a finger drags: one press.
    xdotool({"mousemove", "--window", wid, "150", "480", "mousedown", "1"});
    ASSERT_TRUE(traceUntil(now + 0.25)) << log;
    xdotool({"mousemove", "--window", wid, "250", "470", "mousemove", "--window", wid, "350", "460"});
    ASSERT_TRUE(traceUntil(now + 0.25)) << log;
    xdotool({"mousemove", "--window", wid, "420", "450", "mouseup", "1"});
    ASSERT_TRUE(traceUntil(now + 0.5)) << log;
    xdotool({"key", "--window", wid, "Escape"});
    // Half a second of game time for Escape to reach the scene, then quit as the player would (SDL
    // turns SIGTERM into a quit): the session line and the screenshot are written then.
    if (traceUntil(now + 0.5)) run.kill(SIGTERM);
    traceUntil(1e9);
    log += te::readFileBytes(err).value_or("");
    const int status = run.wait();
    ASSERT_EQ(ChildProcess::exitCode(status), 0) << log;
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
