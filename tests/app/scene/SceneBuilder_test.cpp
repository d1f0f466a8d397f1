#include "app/scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/Cell.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "settings/GameData.h"
#include "support/TempDir.h"

namespace {

struct Game {
    te::testing::TempDir data;
    std::unique_ptr<te::Scene> scene;
    std::unique_ptr<te::SceneRunner> runner;
    tessera::GameScene refs;
    Game() {
        te::PlayerPrefs::deleteAll();
        scene = std::make_unique<te::Scene>();
        tessera::SceneSources src;
        src.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
        src.dataDir = data.str();
        src.headless = true;
        std::string error;
        ok = tessera::buildGameScene(*scene, src, refs, error);
        EXPECT_TRUE(ok) << error;
        runner = std::make_unique<te::SceneRunner>(*scene, 1.0f / 60.0f);
    }
    ~Game() {
        runner.reset();
        scene.reset();
    }
    std::vector<te::GameObject*> looseCubes() const {
        std::vector<te::GameObject*> out;
        if (te::GameObject* holder = refs.level->GeneratedCubeParent.get())
            for (te::Transform* t : holder->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    bool ok = false;
};

}  // namespace

TEST(SceneBuilder, BuildsTheFirstLevelWithOneLooseCubePerHole) {
    Game g;
    ASSERT_TRUE(g.ok);
    g.runner->runFor(0.5f);
    Level_Creator& lc = *g.refs.level;
    EXPECT_EQ(lc.CurrentLevel, 1);
    ASSERT_GT(lc.requireCounter, 0);
    EXPECT_EQ(static_cast<int>(lc.emptyCubeList.size()), lc.requireCounter);
    EXPECT_EQ(static_cast<int>(g.looseCubes().size()), lc.requireCounter);
    EXPECT_FALSE(GameData::isStarted);
}

// A bad value in any scene data file stops start-up with one message naming the file, the key and the
// value, before the game could run with it.
TEST(SceneBuilder, ABadValueInAnySceneDataFileStopsStartUp) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(TESSERA_SOURCE_DIR) / "assets";
    struct Case {
        const char* file;
        const char* json;
        const char* message;
    } cases[] = {
        {"play.json", R"({"scooper": {"size": [1e308, 0.6, 1.1]}})", "scooper.size[0] = 1e+308: expected"},
        {"level.json", R"({"finalPathList": ["levels/00_heart.png"], "cameraEuler": [60, "x", 0]})",
         "cameraEuler[1] = \"x\": expected"},
        {"settings.json", R"({"XML_CONSTANTS": {"VARIABLE": {"MIN_CUBE_MAGNETISM": -2147483648}}})",
         "XML_CONSTANTS.VARIABLE.MIN_CUBE_MAGNETISM = -2147483648: expected"},
        {"services.json", R"({"Custom_ID": {"twitter": "x"}})", "Custom_ID.twitter: is not a known key"},
        {"ui.json", R"({"timings": {"viewFade": 9}})", "timings.viewFade = 9: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        te::testing::TempDir assets, data;
        fs::create_directories(assets / "data");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "data")
                fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "data"))
            fs::copy_file(entry.path(), assets / "data" / entry.path().filename());
        { std::ofstream(assets / "data" / c.file, std::ios::trunc) << c.json; }
        te::PlayerPrefs::deleteAll();
        te::Scene scene;
        tessera::SceneSources src;
        src.assetsDir = assets.str();
        src.dataDir = data.str();
        src.headless = true;
        tessera::GameScene refs;
        std::string error;
        EXPECT_FALSE(tessera::buildGameScene(scene, src, refs, error));
        EXPECT_TRUE(error.starts_with((assets / "data" / c.file).string() + ": " + c.message)) << error;
    }
}

TEST(SceneBuilder, FirstTouchStartsPlayAndADragMovesTheScooper) {
    Game g;
    ASSERT_TRUE(g.ok);
    g.runner->runFor(0.5f);
    const te::Vector3 start = g.refs.scooper->transform().position();
    g.runner->press({270, 300});
    g.runner->step();
    EXPECT_TRUE(GameData::isStarted);
    g.runner->runFor(0.4f);  // the joystick wakes 0.3 s after the start
    for (int i = 1; i <= 30; ++i) {
        g.runner->move({270, 300.0f + 8.0f * i});
        g.runner->step();
    }
    g.runner->runFor(1.0f);
    const te::Vector3 now = g.refs.scooper->transform().position();
    EXPECT_GT(now.z - start.z, 1.0f) << "dragging up the screen pushes the scooper forward";
}

TEST(SceneBuilder, ACubeDroppedOnAHoleFillsIt) {
    Game g;
    ASSERT_TRUE(g.ok);
    g.runner->runFor(0.5f);
    g.runner->tap({270, 300});
    g.runner->runFor(0.5f);
    Level_Creator& lc = *g.refs.level;
    Cell* hole = nullptr;
    for (auto& h : lc.emptyCubeList)
        if (h && h->bc->enabled()) hole = h.get();
    te::GameObject* cube = nullptr;
    for (te::GameObject* c : g.looseCubes())
        if (c->activeSelf() && c->getComponent<te::BoxCollider>()->enabled()) cube = c;
    ASSERT_TRUE(hole && cube);
    const int before = g.refs.player->PaintedCounter;
    auto openHoles = [&] {
        int n = 0;
        for (auto& h : lc.emptyCubeList) n += h && h->bc->enabled();
        return n;
    };
    const int open = openHoles();
    cube->transform().setPosition(hole->transform().position() + te::Vector3(0, 1.2f, 0));
    cube->getComponent<te::Rigidbody>()->WakeUp();  // the heap sleeps until touched
    ASSERT_TRUE(g.runner->runUntil([&] { return g.refs.player->PaintedCounter == before + 1; }, 3.0f));
    EXPECT_EQ(openHoles(), open - 1) << "a filled hole takes no other cube";
    EXPECT_TRUE(g.runner->runUntil([&] { return !cube->activeSelf(); }, 3.0f))
        << "the cube glides in and goes";
}
