#pragma once
// The game binary in a real window under an X server of its own, for the tests that drive it with
// xdotool. When to act comes from its trace on stdout, the game's own clock as it is written, never
// from the wall clock.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XServer.h"

namespace te::testing {

class WindowRun {
public:
    /// Why such a run cannot be made here (Xvfb or xdotool missing, the game not built); empty when
    /// it can. A test skips with it.
    static std::string missing();

    /// Starts Xvfb, then the game on a data folder of its own with `args` added, bounded by a minute.
    explicit WindowRun(std::vector<std::string> args = {});

    /// ":N"; empty when Xvfb did not come up (the game is then not started).
    const std::string& display() const { return m_x.display(); }
    /// False when the game could not be started; error() says why.
    bool started() const { return m_game && m_game->started(); }
    std::string error() const { return m_game ? m_game->error() : "Xvfb did not start"; }

    /// Reads trace frames until one at `gameTime` or later; false when the run ended first.
    bool traceUntil(double gameTime);
    /// The game time of the last frame read.
    double now() const;
    /// Every trace frame read, in order.
    const std::vector<nlohmann::json>& frames() const { return m_frames; }
    /// What the run said apart from its trace: its other stdout lines, then its stderr so far.
    std::string said() const;

    /// Runs xdotool on this display (a test failure when it fails); the first line it printed.
    std::string xdotool(std::vector<std::string> args);

    /// Asks the game to quit as the player would (SDL turns SIGTERM into a quit) once `seconds` more
    /// of game time have passed, reads the rest of the trace and waits: the raw waitpid status.
    int quitAfter(double seconds);

private:
    XServer m_x;
    TempDir m_dir;
    std::optional<ChildProcess> m_game;
    std::vector<nlohmann::json> m_frames;
    std::string m_lines;
};

}  // namespace te::testing
