// End to end against the real binary in a real window under Xvfb: a click on the gear opens the
// settings window, Escape (the back key) closes it again. The trace says which windows were shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ChildProcess.h"
#include "support/game/WindowRun.h"

namespace {

using te::testing::ChildProcess;
using te::testing::WindowRun;

bool shows(const nlohmann::json& frame, const char* window) {
    for (const auto& w : frame.value("windows", nlohmann::json::array()))
        if (w == window) return true;
    return false;
}

}  // namespace

TEST(BackKeyEndToEnd, EscapeClosesTheSettingsWindowInTheRealWindow) {
    if (const std::string why = WindowRun::missing(); !why.empty()) GTEST_SKIP() << why;
    WindowRun run;
    ASSERT_FALSE(run.display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(run.started()) << run.error();
    const std::string wid = run.xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tessera$"});
    ASSERT_FALSE(wid.empty());

    // The gear sits 66 x 78 pixels from the top left of the 540 x 960 window; the windows ignore a
    // show in their first moments, so the click waits a second and a half of the game's time, and
    // Escape as long again.
    ASSERT_TRUE(run.traceUntil(1.5)) << run.said();
    run.xdotool({"mousemove", "--window", wid, "66", "78", "click", "1"});
    ASSERT_TRUE(run.traceUntil(run.now() + 1.5)) << run.said();
    run.xdotool({"key", "--window", wid, "Escape"});
    // A second and a half of the game's time for the window to close, then the run is asked to quit.
    const int status = run.quitAfter(1.5);
    const std::string log = run.said();
    ASSERT_EQ(ChildProcess::exitCode(status), 0) << log;
    EXPECT_NE(log.find("back=1"), std::string::npos) << log;

    int shownFrames = 0;
    bool closedAfter = false;
    for (const auto& frame : run.frames()) {
        if (shows(frame, "SettingsWindow"))
            ++shownFrames, closedAfter = false;
        else if (shownFrames > 0)
            closedAfter = true;
    }
    EXPECT_GT(shownFrames, 10) << "the click opened the settings window: " << log;
    EXPECT_TRUE(closedAfter) << "and Escape closed it before the run ended";
}
