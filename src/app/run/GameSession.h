#pragma once
// One run of the game around its scene: the data folder's stores (stored settings, the platform
// stores, the debug log), the scene built from the shipped data, the bot when asked, and the
// per-level report of headless runs.
#include <chrono>
#include <memory>
#include <string>

#include "app/run/AppOptions.h"
#include "app/scene/SceneBuilder.h"

namespace te {
class Scene;
}

namespace tessera {

class DataFolderLock;
class DebugLog;
class AutoplayBot;

class GameSession {
public:
    /// Opens the stores and builds the scene; on failure prints the reason, and ok() is false.
    GameSession(te::Scene& scene, const AppOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return m_ok; }
    /// When !ok(): the run's exit code (DataFolderLock::kFolderInUseExit when another game holds the
    /// data folder, else 1) and, for the folder in use, what the player is told.
    int failureExitCode() const { return m_failureExitCode; }
    const std::string& failureMessage() const { return m_failureMessage; }
    const GameScene& game() const { return m_game; }

    /// After each frame: prints a line when a level's last hole is filled (headless runs); true once
    /// the run completed --levels levels.
    bool afterFrame();
    /// The closing summary of a headless run.
    void printSummary() const;
    int levelsCompleted() const { return m_levels; }
    /// Adds the wall time of one frame of the run loop (the scene's step and afterFrame); the
    /// summary splits these frames into the physics step and everything else.
    void addFrameTime(std::chrono::steady_clock::duration wall) { m_frameWall += wall; }

    /// Wall time spent inside the physics step, and the number of steps.
    struct PhysicsTiming {
        std::chrono::steady_clock::time_point stepStart;
        std::chrono::steady_clock::duration total{};
        int steps = 0;
    };

private:
    te::Scene& m_scene;
    AppOptions m_options;
    std::shared_ptr<DataFolderLock> m_lock;  // held for the whole run, stores closed first
    std::unique_ptr<DebugLog> m_log;
    GameScene m_game;
    bool m_ok = false;
    int m_failureExitCode = 1;
    std::string m_failureMessage;
    bool m_wasFinished = false;
    bool m_wasFull = false;
    bool m_reserved = false;  // memory for a second board made (afterFrame)
    int m_levels = 0;
    int m_levelHoles = 0;
    double m_levelStartSim = 0;
    std::chrono::steady_clock::time_point m_levelStartWall, m_runStartWall;
    std::chrono::steady_clock::duration m_frameWall{};
    std::chrono::steady_clock::duration m_startupWall{};  // the constructor: stores and scene
    // Shared with the two systems that bracket the physics step; the scene may outlive the session.
    std::shared_ptr<PhysicsTiming> m_physics;
};

}  // namespace tessera
