// The real game window under Xvfb: a drag across it with xdotool reaches the scene as one press,
// Escape as the back key, and the screenshot written on quit is the drawn game.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/render/Png.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/WindowRun.h"

using te::testing::ChildProcess;
using te::testing::WindowRun;

TEST(Window, RunsUnderXvfbTakesADragAndWritesAScreenshot) {
    if (const std::string why = WindowRun::missing(); !why.empty()) GTEST_SKIP() << why;
    te::testing::TempDir dir;
    const auto shot = dir / "window.png";
    WindowRun run({"--screenshot", shot.string()});
    ASSERT_FALSE(run.display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(run.started()) << run.error();

    // The first frames drawn, the window is up: a second of game time also lets the level settle.
    ASSERT_TRUE(run.traceUntil(1.0)) << run.said();
    const std::string wid = run.xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tessera$"});
    ASSERT_FALSE(wid.empty());
    // Down, across and up in frames of their own, as a finger drags: one press.
    run.xdotool({"mousemove", "--window", wid, "150", "480", "mousedown", "1"});
    ASSERT_TRUE(run.traceUntil(run.now() + 0.25)) << run.said();
    run.xdotool({"mousemove", "--window", wid, "250", "470", "mousemove", "--window", wid, "350", "460"});
    ASSERT_TRUE(run.traceUntil(run.now() + 0.25)) << run.said();
    run.xdotool({"mousemove", "--window", wid, "420", "450", "mouseup", "1"});
    ASSERT_TRUE(run.traceUntil(run.now() + 0.5)) << run.said();
    run.xdotool({"key", "--window", wid, "Escape"});
    // Half a second of game time for Escape to reach the scene, then quit: the session line and the
    // screenshot are written then.
    const int status = run.quitAfter(0.5);
    const std::string log = run.said();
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
