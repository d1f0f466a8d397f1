#include "app/scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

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
    // An open hole with no cube of the heap standing over it.
    Cell* hole = nullptr;
    for (auto& h : lc.emptyCubeList) {
        if (!h || !h->bc->enabled()) continue;
        bool covered = false;
        for (te::GameObject* c : g.looseCubes()) {
            const te::Vector3 d = c->transform().position() - h->transform().position();
            covered = covered || (c->activeSelf() && std::hypot(d.x, d.z) < 1.0f);
        }
        if (!covered) hole = h.get();
    }
    te::GameObject* cube = nullptr;
    for (te::GameObject* c : g.looseCubes())
        if (c->activeSelf() && c->getComponent<te::BoxCollider>()->enabled()) cube = c;
    ASSERT_TRUE(hole && cube);
    const int before = g.refs.player->PaintedCounter;
    cube->transform().setPosition(hole->transform().position() + te::Vector3(0, 1.2f, 0));
    cube->getComponent<te::Rigidbody>()->WakeUp();  // the heap sleeps until touched
    // The heap may fill holes of its own as it falls apart; this one is the dropped cube's.
    ASSERT_TRUE(g.runner->runUntil([&] { return !hole->bc->enabled(); }, 3.0f));
    EXPECT_GT(g.refs.player->PaintedCounter, before);
    EXPECT_FALSE(cube->getComponent<te::BoxCollider>()->enabled()) << "the cube is the one that filled it";
    EXPECT_TRUE(g.runner->runUntil([&] { return !cube->activeSelf(); }, 3.0f))
        << "the cube glides in and goes";
}
