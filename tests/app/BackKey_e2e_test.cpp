// End to end against the real binary in a real window under Xvfb: a click on the gear opens the
// settings window, Escape (the back key) closes it again. The trace says which windows were shown,
// and when to press: the game's own clock, read from the trace as it is written.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XServer.h"
#include "support/game/GameFiles.h"

namespace {

using te::testing::ChildProcess;
using te::testing::XServer;

bool shows(const nlohmann::json& frame, const char* window) {
    for (const auto& w : frame.value("windows", nlohmann::json::array()))
        if (w == window) return true;
    return false;
}

}  // namespace

TEST(BackKeyEndToEnd, EscapeClosesTheSettingsWindowInTheRealWindow) {
    if (!XServer::onPath("Xvfb") || !XServer::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is missing (apt install xvfb xdotool)";
    const std::string game = te::testing::gameBinary();
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "build the tessera target first: " << game;
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    te::testing::TempDir dir;
    const auto err = dir / "err.txt";
    // Leaks of the X11 and GL drivers are not ours (as in the window's drag test); every other sanitizer
    // check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ChildProcess::Options o =
        te::testing::gameProcess({"--data-dir", dir.str(), "--seconds", "60", "--trace", "/dev/stdout"});
    o.env = {"DISPLAY=" + x.display(),
             "ASAN_OPTIONS=" + (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0"};
    o.err = ChildProcess::Sink::toFile(err);
    ChildProcess run(std::move(o));
    ASSERT_TRUE(run.started()) << run.error();
    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        int code = -1;
        const std::string out =
            ChildProcess::output({.argv = std::move(args), .env = {"DISPLAY=" + x.display()}}, code, 60);
        EXPECT_EQ(code, 0) << "xdotool failed";
        return out.substr(0, out.find('\n'));
    };
    const std::string wid = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tessera$"});
    ASSERT_FALSE(wid.empty());

    // The run's own lines, and its trace frames in order.
    std::string log;
    std::vector<nlohmann::json> frames;
    auto traceUntil = [&](double gameTime) {
        while (auto l = run.line()) {
            auto frame = nlohmann::json::parse(*l, nullptr, false);
            if (frame.is_discarded()) {
                log += *l + "\n";
                continue;
            }
            frames.push_back(std::move(frame));
            if (frames.back().value("time", 0.0) >= gameTime) return true;
        }
        return false;
    };
    // The gear sits 66 x 78 pixels from the top left of the 540 x 960 window; the windows ignore a
    // show in their first moments, so the click waits a second and a half of the game's time, and
    // Escape as long again.
    ASSERT_TRUE(traceUntil(1.5)) << log << te::readFileBytes(err).value_or("");
    xdotool({"mousemove", "--window", wid, "66", "78", "click", "1"});
    ASSERT_TRUE(traceUntil(frames.back().value("time", 0.0) + 1.5)) << log;
    xdotool({"key", "--window", wid, "Escape"});
    // A second and a half of the game's time for the window to close, then the run is asked to quit
    // (SDL turns SIGTERM into a quit): a loaded machine draws slowly, so the run is not bounded by a
    // short game time that its first frames could use up.
    if (traceUntil(frames.back().value("time", 0.0) + 1.5)) run.kill(SIGTERM);
    traceUntil(1e9);
    log += te::readFileBytes(err).value_or("");
    const int status = run.wait();
    ASSERT_EQ(ChildProcess::exitCode(status), 0) << log;
    EXPECT_NE(log.find("back=1"), std::string::npos) << log;

    int shownFrames = 0;
    bool closedAfter = false;
    for (const auto& frame : frames) {
        if (shows(frame, "SettingsWindow"))
            ++shownFrames, closedAfter = false;
        else if (shownFrames > 0)
            closedAfter = true;
    }
    EXPECT_GT(shownFrames, 10) << "the click opened the settings window: " << log;
    EXPECT_TRUE(closedAfter) << "and Escape closed it before the run ended";
}
