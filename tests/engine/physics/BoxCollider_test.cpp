/*
 * Drops and switches box bodies in a stepped scene and reads the collider's effective shape from
 * where they come to rest. Size, centre, scale, trigger flag and kinematic state are also changed
 * between steps, so the simulation must pick up each change without the object being rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include "Bodies.h"
#include "engine/core/SceneRunner.h"

using namespace physics_test;
using te::Vector3;

namespace {
constexpr float kStep = 0.02f;
}

TEST(BoxCollider, SizeCentreAndObjectScaleSetWhereABodyRests) {
    struct Case {
        const char* name;
        Vector3 size, center;
        float scale;
        float restY;  // object origin height on a floor whose top is y = 0
    };
    // Rest height is half the scaled height minus the scaled centre offset. For "scaled" that is 1
    // - 1 = 0, for "raised centre" 0.5 - 1 = -0.5. A negative size counts by its magnitude, so -2
    // rests at 1.
    const Case cases[] = {
        {"unit", {1, 1, 1}, {0, 0, 0}, 1, 0.5f},
        {"tall", {1, 3, 1}, {0, 0, 0}, 1, 1.5f},
        {"raised centre", {1, 1, 1}, {0, 1, 0}, 1, -0.5f},
        {"scaled", {1, 1, 1}, {0, 0.5f, 0}, 2, 0.0f},
        {"negative size", {-1, -2, -1}, {0, 0, 0}, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(kStep);
        box(r.scene(), "floor", {0, -0.5f, 0}, Kind::Static, {20, 1, 20});
        auto& go = box(r.scene(), "b", {0, 4, 0}, Kind::Dynamic, c.size);
        go.transform().setLocalScale(Vector3(c.scale));
        bc(go).setCenter(c.center);
        r.step(150);
        EXPECT_NEAR(go.transform().position().y, c.restY, 0.02f);
    }
}

TEST(BoxCollider, SwitchingToTriggerLetsBodiesThroughAndReportsThem) {
    te::SceneRunner r(kStep);
    auto& lid = box(r.scene(), "lid", {0, 0, 0}, Kind::Kinematic, {4, 0.5f, 4});
    auto& cube = box(r.scene(), "cube", {0, 1, 0}, Kind::Dynamic);
    auto& lidLog = log(lid);
    r.step(50);
    // The lid's half height 0.25 plus the cube's 0.5.
    EXPECT_NEAR(cube.transform().position().y, 0.75f, 0.02f) << "rests on the solid lid";
    EXPECT_TRUE(lidLog.hits.empty());
    bc(lid).setIsTrigger(true);
    r.step(50);
    EXPECT_LT(cube.transform().position().y, -2.0f);
    EXPECT_EQ(lidLog.hits, std::vector<std::string>{"cube"});
}

TEST(BoxCollider, ResizingAKinematicVolumeAtRunTimeTakesEffect) {
    // The end-of-level break turns a hole's trigger into a unit solid box and lets it fall.
    te::SceneRunner r(kStep);
    box(r.scene(), "floor", {0, -0.5f, 0}, Kind::Static, {20, 1, 20});
    auto& hole = box(r.scene(), "hole", {0, 3, 0}, Kind::Kinematic, {1, 1, 1}, true);
    hole.transform().setLocalScale(Vector3(0.92f));
    bc(hole).setSize({1, 2, 1});
    r.step(10);
    bc(hole).setSize({1, 1, 1});
    bc(hole).setCenter({0, 0, 0});
    bc(hole).setIsTrigger(false);
    rb(hole).setIsKinematic(false);
    rb(hole).setVelocity({1, 0, -1});
    r.step(150);
    // Half of 0.92 is 0.46; had the earlier height of 2 stayed in force, the box would rest at
    // 0.92.
    EXPECT_NEAR(hole.transform().position().y, 0.46f, 0.02f);
}
