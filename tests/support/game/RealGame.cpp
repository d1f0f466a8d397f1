/*
 * Sets up folders, stored settings and platform stores, then builds the scene over them and wraps
 * it in a runner. That order lets the build start from the chosen settings and screen size, and
 * the destructor takes things down in reverse.
 */
#include "support/game/RealGame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/InputState.h"
#include "engine/platform/PlatformServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/game/GameFiles.h"

namespace fs = std::filesystem;

namespace te::testing {

RealGame::RealGame(Options options) : m_options(std::move(options)) {
    m_dataDir = m_options.dataDir.empty() ? (m_dir / "data").string() : m_options.dataDir;
    fs::create_directories(m_dataDir);
    m_assetsDir = shippedAssets();
    if (m_options.editAssets) {
        // The copy object ends with this block, but its files stay in m_dir as long as the game
        // does.
        const AssetsCopy copy(m_dir / "assets");
        m_options.editAssets(copy);
        m_assetsDir = copy.str();
    }
    if (!m_options.keepStoredSettings) PlayerPrefs::deleteAll();
    if (m_options.platformStores) {
        EXPECT_TRUE(PlatformServices::open(m_dataDir, true).empty());
    }
    scene = std::make_unique<Scene>();
    Screen::setSize(static_cast<int>(m_options.screen.x), static_cast<int>(m_options.screen.y));
    tessera::SceneSources src;
    src.assetsDir = m_assetsDir;
    src.dataDir = m_dataDir;
    src.headless = true;
    src.cloudDir = m_options.cloudDir;
    m_ok = tessera::buildGameScene(*scene, src, refs, m_error);
    if (m_options.mustBuild) {
        EXPECT_TRUE(m_ok) << m_error;
    }
    runner = std::make_unique<SceneRunner>(*scene, m_options.frameDt);
}

RealGame::~RealGame() {
    // The runner was made over the scene, so it goes first; the stores close after both.
    runner.reset();
    scene.reset();
    if (m_options.platformStores) {
        PlatformServices::close();
        PlayerPrefs::deleteAll();
    }
}

}  // namespace te::testing
