#pragma once
// The real game scene for a test: built by the game's own scene builder from the shipped assets (or
// a changed copy of their data) over a data folder of its own, stepped by a SceneRunner on the
// virtual clock. Nothing has run when the constructor returns: the board is built at the first frame.
#include <functional>
#include <memory>
#include <string>

#include "app/scene/SceneBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/math/Types.h"
#include "support/TempDir.h"
#include "support/game/AssetsCopy.h"

namespace te::testing {

class RealGame {
public:
    struct Options {
        float frameDt = 1.0f / 60.0f;
        /// The persistent data folder; empty: a fresh one that goes with the game.
        std::string dataDir = {};
        /// --cloud-dir: collection progress shared through this folder.
        std::string cloudDir = {};
        /// Changes to the data of a copy of the shipped assets; unset: the shipped assets themselves.
        std::function<void(const AssetsCopy&)> editAssets = {};
        /// Stored settings outlive a scene (they are process-wide): a game clears them first unless
        /// it is meant to go on from what the last one left.
        bool keepStoredSettings = false;
        /// Opens the platform stores (outbox, games service, notifications) over the data folder as
        /// an app run does; they close with the game, and the stored settings are cleared after.
        bool platformStores = false;
        Vector2 screen{540, 960};
        /// Whether a failed build is a test failure; false for tests of data the builder must refuse.
        bool mustBuild = true;
    };

    RealGame() : RealGame(Options{}) {}
    explicit RealGame(Options options);
    ~RealGame();
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    /// Whether the scene was built; error() names the file, the key and the value when not.
    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }
    const std::string& dataDir() const { return m_dataDir; }
    const std::string& assetsDir() const { return m_assetsDir; }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneRunner> runner;
    tessera::GameScene refs;

private:
    TempDir m_dir;
    Options m_options;
    std::string m_dataDir, m_assetsDir, m_error;
    bool m_ok = false;
};

}  // namespace te::testing
