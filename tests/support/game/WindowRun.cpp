#include "support/game/WindowRun.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FileBytes.h"
#include "support/game/GameFiles.h"

namespace te::testing {

std::string WindowRun::missing() {
    if (!XServer::onPath("Xvfb") || !XServer::onPath("xdotool"))
        return "Xvfb or xdotool is missing (apt install xvfb xdotool)";
    if (!std::filesystem::exists(gameBinary())) return "build the tessera target first: " + gameBinary();
    return {};
}

WindowRun::WindowRun(std::vector<std::string> args) {
    if (display().empty()) return;
    // A minute is only the upper bound: a test asks the run to quit once it has taken the input,
    // since a loaded machine's first frames (shaders compiled by software GL) can use up a short one.
    args.insert(args.begin(), {"--data-dir", m_dir.str(), "--seconds", "60", "--trace", "/dev/stdout"});
    ChildProcess::Options o = gameProcess(std::move(args));
    // The X11 and GL driver libraries that SDL loads and unloads leave a few allocations behind that
    // LeakSanitizer cannot attribute (their modules are gone at exit); the game's own code is
    // leak-checked by the headless and offscreen tests. Every other sanitizer check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {"DISPLAY=" + display(),
             "ASAN_OPTIONS=" + (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0"};
    o.err = ChildProcess::Sink::toFile(m_dir / "err.txt");
    m_game.emplace(std::move(o));
}

bool WindowRun::traceUntil(double gameTime) {
    if (!started()) return false;
    while (auto l = m_game->line()) {
        auto frame = nlohmann::json::parse(*l, nullptr, false);
        if (frame.is_discarded()) {
            m_lines += *l + "\n";
            continue;
        }
        m_frames.push_back(std::move(frame));
        if (now() >= gameTime) return true;
    }
    return false;
}

double WindowRun::now() const {
    return m_frames.empty() ? 0.0 : m_frames.back().value("time", 0.0);
}

std::string WindowRun::said() const {
    return m_lines + te::readFileBytes(m_dir / "err.txt").value_or("");
}

std::string WindowRun::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int code = -1;
    const std::string out =
        ChildProcess::output({.argv = std::move(args), .env = {"DISPLAY=" + display()}}, code, 60);
    EXPECT_EQ(code, 0) << "xdotool failed";
    return out.substr(0, out.find('\n'));
}

int WindowRun::quitAfter(double seconds) {
    if (!started()) return -1;
    if (traceUntil(now() + seconds)) m_game->kill(SIGTERM);
    traceUntil(1e9);
    return m_game->wait();
}

}  // namespace te::testing
