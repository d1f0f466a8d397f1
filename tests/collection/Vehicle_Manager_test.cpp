/*
 * Checks that a selection leaves one model visible and that the choice reaches the rendered
 * picture. The first test drives the manager alone in a bare scene, reading the result from a
 * static index and a static event. The second goes through the whole game, from a tile's button to
 * the pixels.
 */
#include "collection/Vehicle_Manager.h"

#include <gtest/gtest.h>

#include "CollectionGame.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"

using namespace tessera;

using namespace collection_test;

TEST(Vehicle_Manager, ShowsOneModelAndAnIndexOutsideHidesThemAll) {
    te::Scene scene;
    auto& vm = scene.createObject("vm").addComponent<Vehicle_Manager>();
    for (int i = 0; i < 3; ++i) vm.vehicles.emplace_back(&scene.createObject("v" + std::to_string(i)));
    int raised = 0;
    Vehicle_Manager::onVehicleChange += [&] { ++raised; };
    vm.Select_Click(1);
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, 1);
    EXPECT_FALSE(vm.vehicles[0]->activeSelf());
    EXPECT_TRUE(vm.vehicles[1]->activeSelf());
    vm.Select_Click(7);
    for (auto& v : vm.vehicles) EXPECT_FALSE(v->activeSelf());
    // The index is static, so this only sets the starting point and raises no event. From 2,
    // ChangeVehicle(false) steps forward to 0.
    vm.currentVehicleIndex = 2;
    vm.ChangeVehicle(false);
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, 0) << "wraps after the last model";
    EXPECT_TRUE(vm.vehicles[0]->activeSelf());
    // Two Select_Click calls, the one with index 7 included, and one ChangeVehicle.
    EXPECT_EQ(raised, 3);
}

TEST(Vehicle_Manager, APressOnATilesSelectButtonChangesTheScooperOnScreen) {
    auto gl = te::OffscreenContext::create(540, 960);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here";
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.runner->runFor(0.5f);
    te::Camera& cam = *g.refs.camera->getComponent<te::Camera>();
    auto& rs = g.scene->system<te::RenderSystem>();
    const te::Picture before = rs.renderToImage(cam, 540, 960);
    g.openCollection();
    g.tap(g.buttonOf(g.tile(0).select_btn));
    g.runner->runFor(1.0f);
    const te::Picture after = rs.renderToImage(cam, 540, 960);
    ASSERT_FALSE(before.empty());
    int changed = 0;
    // Four bytes a pixel, the fourth left out. A pixel counts once its three differences add up to
    // more than 60, so 30 + 20 + 10 does not.
    for (size_t i = 0; i < before.pixels.size(); i += 4)
        changed += std::abs(before.pixels[i] - after.pixels[i]) + std::abs(before.pixels[i + 1] - after.pixels[i + 1]) +
                           std::abs(before.pixels[i + 2] - after.pixels[i + 2]) > 60
                       ? 1
                       : 0;
    EXPECT_GT(changed, 150) << "the orange plough became the yellow dozer";
    EXPECT_LT(changed, 540 * 960 / 10) << "nothing but the scooper changed";
}
