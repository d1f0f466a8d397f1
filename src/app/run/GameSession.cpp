#include "app/run/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/bot/AutoplayBot.h"
#include "app/run/DataFolderLock.h"
#include "app/run/DebugLog.h"
#include "app/run/Paths.h"
#include "app/run/PlatformServices.h"
#include "app/run/StorageNotice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/SmallObjectPool.h"
#include "engine/input/InputState.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/platform/local/PlatformOverlay.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageHealth.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "ui/LocalizeString.h"

namespace tessera {

namespace {

// Counts what reached the game from the finger and the keys, and says so when the app quits: the
// window test and a player's bug report both read this line.
class InputTally : public te::Component {
public:
    void Update() override {
        const te::InputState& in = scene().input();
        m_presses += in.pointerDownThisFrame();
        m_backs += in.keyDownThisFrame(te::Key::Escape);
    }
    void OnApplicationQuit() override {
        const Level_Creator* lc = Level_Creator::instance;
        const PlayerController* pc = PlayerController::instance;
        std::printf("session: presses=%d back=%d level=%d painted=%d\n", m_presses, m_backs,
                    lc ? lc->CurrentLevel : 0, pc ? pc->PaintedCounter : 0);
        std::fflush(stdout);
    }

private:
    int m_presses = 0, m_backs = 0;
};

// The physics world steps at order -100 in the fixed-step phase; these two run just before and just
// after it, so the summary can tell the physics step from the rest of the frame with no hook in the
// engine. Two clock reads per step cost nothing beside a Bullet step.
class PhysicsStepStart : public te::SceneSystem {
public:
    explicit PhysicsStepStart(te::Scene&) {}
    int order() const override { return -101; }
    void onFixedStep(float) override {
        if (timing) timing->stepStart = std::chrono::steady_clock::now();
    }
    std::shared_ptr<GameSession::PhysicsTiming> timing;
};

class PhysicsStepEnd : public te::SceneSystem {
public:
    explicit PhysicsStepEnd(te::Scene&) {}
    int order() const override { return -99; }
    void onFixedStep(float) override {
        if (!timing) return;
        timing->total += std::chrono::steady_clock::now() - timing->stepStart;
        ++timing->steps;
    }
    std::shared_ptr<GameSession::PhysicsTiming> timing;
};

double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

GameSession::GameSession(te::Scene& scene, const AppOptions& options) : m_scene(scene), m_options(options) {
    const auto startupBegin = std::chrono::steady_clock::now();
    SceneSources src = sourcesFor(options);
    src.autoCloseAds = options.headless && options.autoplay;
    if (src.dataDir.empty()) return;  // findDataDir printed why
    // Before anything in the folder is opened: a second game must not even truncate the first's log.
    bool inUse = false;
    m_lock = DataFolderLock::take(src.dataDir, m_failureMessage, inUse);
    if (!m_lock) {
        std::fprintf(stderr, "tessera: %s\n", m_failureMessage.c_str());
        if (inUse) m_failureExitCode = DataFolderLock::kFolderInUseExit;
        return;
    }
    // --language: this run's device language, as the app-info layer would read it.
    if (!options.language.empty()) te::AppInfo::pinLocale(options.language);
    m_log = std::make_unique<DebugLog>(src.dataDir, options.verbose);
    te::StorageHealth::reset();
    te::PlayerPrefs::OpenResult prefs = te::PlayerPrefs::open(src.dataDir);
    if (!prefs.ok)  // progress lives in memory only: the player hears of it (StorageNotice) once
        te::StorageHealth::reportFailure(
            (std::filesystem::path(src.dataDir) / te::PlayerPrefs::kFileName).string(),
            "Progress cannot be saved: " + prefs.message);
    else if (!prefs.message.empty())
        std::fprintf(stderr, "tessera: %s\n", prefs.message.c_str());
    for (const std::string& m : PlatformServices::open(src.dataDir, options.headless))
        std::fprintf(stderr, "tessera: %s\n", m.c_str());

    std::string error;
    if (!buildGameScene(scene, src, m_game, error)) {
        std::fprintf(stderr, "tessera: cannot start: %s\n", error.c_str());
        return;
    }
    scene.system<te::NotificationCenter>();
    scene.system<StorageNotice>();
    {
        // The platform's stand-ins speak the player's language too.
        te::GameObject& go = scene.createObject("PlatformOverlay");
        go.setActive(false);
        auto& overlay = go.addComponent<te::PlatformOverlay>();
        for (std::string* t :
             {&overlay.texts.advertisement, &overlay.texts.rewardedVideo, &overlay.texts.rewardReceived,
              &overlay.texts.leaderboard, &overlay.texts.noScores, &overlay.texts.close,
              &overlay.texts.moreGames, &overlay.texts.tryOtherGames})
            *t = LocalizeString::phrase(*t);
        go.setActive(true);
    }
    scene.createObject("InputTally").addComponent<InputTally>();
    if (options.autoplay) scene.createObject("AutoplayBot").addComponent<AutoplayBot>();
    m_physics = std::make_shared<PhysicsTiming>();
    scene.system<PhysicsStepStart>().timing = m_physics;
    scene.system<PhysicsStepEnd>().timing = m_physics;
    m_ok = true;
    m_runStartWall = m_levelStartWall = std::chrono::steady_clock::now();
    m_startupWall = m_runStartWall - startupBegin;
}

GameSession::~GameSession() {
    if (!m_lock) return;  // opened nothing: the stores may be another session's
    te::PlayerPrefs::close();
    PlatformServices::close();
}

bool GameSession::afterFrame() {
    PlayerController* pc = m_game.player.get();
    Level_Creator* lc = m_game.level.get();
    if (!pc || !lc) return false;
    // A level starts counting when its board is up and nothing is filled yet.
    if (!pc->isLevelFinished && !pc->isBreakMode && pc->PaintedCounter == 0 &&
        m_levelHoles != lc->requireCounter) {
        m_levelHoles = lc->requireCounter;
        m_levelStartSim = m_scene.clock().realtime;
        m_levelStartWall = std::chrono::steady_clock::now();
    }
    // Once the first board and its heap stand: the next board is built while this one is still
    // there (it goes at the end of that frame), so the scene's blocks for as many objects again
    // are made now, during loading, not in the middle of the first level change.
    if (!m_reserved && lc->requireCounter > 0) {
        const te::GameObject* heap = lc->GeneratedCubeParent.get();
        if (heap && heap->transform().childCount() >= lc->requireCounter) {
            te::SmallObjectPool::shared().reserveAsManyAgain();
            m_reserved = true;
        }
    }
    // The last fill: the board is complete.
    const bool full = pc->isBreakMode;
    if (full && !m_wasFull && m_options.headless) {
        const auto wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_levelStartWall);
        std::printf("level=%d holes=%d fills=%d sim_s=%.2f wall_ms=%.0f\n", lc->CurrentLevel,
                    lc->requireCounter, pc->PaintedCounter, m_scene.clock().realtime - m_levelStartSim,
                    wall.count());
        std::fflush(stdout);
    }
    m_wasFull = full;
    // The level number advanced: one level completed.
    const bool finished = pc->isBreakFinished;
    if (finished && !m_wasFinished) {
        ++m_levels;
        m_levelHoles = 0;
    }
    m_wasFinished = finished;
    return m_options.levels > 0 && m_levels >= m_options.levels;
}

void GameSession::printSummary() const {
    const auto wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_runStartWall);
    // wall_ms runs from the end of start-up to here; physics_ms and other_ms split the frames'
    // share of it; startup_ms is the opening of the stores and the building of the scene.
    const double physics = m_physics ? millis(m_physics->total) : 0;
    const int steps = m_physics ? m_physics->steps : 0;
    std::printf(
        "summary levels=%d frames=%d sim_s=%.2f wall_ms=%.0f physics_ms=%.1f other_ms=%.1f "
        "physics_steps=%d startup_ms=%.0f\n",
        m_levels, m_scene.clock().frameCount, m_scene.clock().realtime, wall.count(), physics,
        std::max(0.0, millis(m_frameWall) - physics), steps, millis(m_startupWall));
    std::fflush(stdout);
}

}  // namespace tessera
