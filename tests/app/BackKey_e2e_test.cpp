// End to end against the real binary in a real window under Xvfb: a click on the gear opens the
// settings window, Escape (the back key) closes it again. The trace says which windows were shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/FileBytes.h"
#include "support/TempDir.h"

namespace {

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool shows(const nlohmann::json& frame, const char* window) {
    for (const auto& w : frame.value("windows", nlohmann::json::array()))
        if (w == window) return true;
    return false;
}

}  // namespace

TEST(BackKeyEndToEnd, EscapeClosesTheSettingsWindowInTheRealWindow) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is missing (apt install xvfb xdotool)";
    const std::string game = std::string(TESSERA_BINARY_DIR) + "/tessera";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "build the tessera target first: " << game;
    te::testing::TempDir dir;
    const auto trace = dir / "run.trace", out = dir / "out.txt";
    // The gear sits 66 x 78 pixels from the top left of the 540 x 960 window. Leaks of the X11 and
    // GL drivers are not ours (as in the window test); every other sanitizer check stays on.
    const std::string script =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" \"" + game + "\" --data-dir \"" +
        dir.str() + "\" --seconds 6 --trace \"" + trace.string() + "\" > \"" + out.string() +
        "\" 2>&1 & pid=$!; "
        "wid=$(xdotool search --sync --onlyvisible --name '^Tessera$' | head -n1); sleep 1.5; "
        "xdotool mousemove --window \"$wid\" 66 78 click 1 sleep 1.5 key --window \"$wid\" Escape; wait $pid";
    std::string cmd = "xvfb-run -a -s '-screen 0 720x1280x24' sh -c '";
    for (char c : script) cmd += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += "'";
    const int rc = std::system(cmd.c_str());
    const std::string log = te::readFileBytes(out).value_or("");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("back=1"), std::string::npos) << log;

    std::istringstream lines(te::readFileBytes(trace).value_or(""));
    std::string line;
    int shownFrames = 0;
    bool closedAfter = false;
    while (std::getline(lines, line)) {
        const auto frame = nlohmann::json::parse(line, nullptr, false);
        if (frame.is_discarded()) continue;
        if (shows(frame, "SettingsWindow"))
            ++shownFrames, closedAfter = false;
        else if (shownFrames > 0)
            closedAfter = true;
    }
    EXPECT_GT(shownFrames, 10) << "the click opened the settings window: " << log;
    EXPECT_TRUE(closedAfter) << "and Escape closed it before the run ended";
}
