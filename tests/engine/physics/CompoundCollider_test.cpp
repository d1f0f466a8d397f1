#include "engine/physics/CompoundCollider.h"

#include <gtest/gtest.h>

#include "Bodies.h"
#include "engine/core/SceneRunner.h"
#include "engine/math/Rotation.h"

using namespace physics_test;
using te::CompoundCollider;
using te::Vector3;

namespace {
constexpr float kStep = 0.02f;

// A cup open at the top: a floor plate and two walls, 4 wide inside.
std::vector<CompoundCollider::Box> cup() {
    return {{{0, 0, 0}, {5, 0.5f, 2}, {1, 0, 0, 0}},
            {{-2.25f, 1, 0}, {0.5f, 2, 2}, {1, 0, 0, 0}},
            {{2.25f, 1, 0}, {0.5f, 2, 2}, {1, 0, 0, 0}}};
}
}  // namespace

TEST(CompoundCollider, BoundsAreThoseOfAllItsBoxes) {
    te::SceneRunner r(kStep);
    auto& c = r.scene().createObject("cup").addComponent<CompoundCollider>();
    c.setBoxes(cup());
    EXPECT_EQ(c.localHalfExtents(), Vector3(2.5f, 1.125f, 1));
    EXPECT_EQ(c.localCenter(), Vector3(0, 0.875f, 0));
    // A box turned a quarter about y swaps its extents along x and z.
    c.setBoxes({{{1, 0, 0}, {4, 1, 2}, te::Rotation::Euler(0, 90, 0)}});
    EXPECT_NEAR(c.localHalfExtents().x, 1, 1e-5f);
    EXPECT_NEAR(c.localHalfExtents().z, 2, 1e-5f);
    EXPECT_NEAR(c.localCenter().x, 1, 1e-5f);
    c.setBoxes({});
    EXPECT_EQ(c.localHalfExtents(), Vector3(0.5f)) << "an empty list is one unit box";
}

// Each box collides where it stands: a cube dropped into the cup lands on the floor plate between
// the walls, one dropped on a wall rests on top of it; with the cup scaled, the boxes scale too.
TEST(CompoundCollider, EachBoxCollidesWhereItStands) {
    struct Case {
        const char* name;
        float scale, dropX, restY;  // the cup's origin stands at y = 0
    } cases[] = {
        {"into the cup", 1, 0, 0.5f},
        {"onto a wall", 1, 2.25f, 2.25f},
        {"into a cup twice the size", 2, 0, 0.75f},
        {"onto a wall of it", 2, 4.5f, 4.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(kStep);
        auto& go = r.scene().createObject("cup");
        go.transform().setLocalScale(Vector3(c.scale));
        go.addComponent<CompoundCollider>().setBoxes(cup());
        auto& cube = box(r.scene(), "cube", {c.dropX, 7, 0}, Kind::Dynamic, {0.5f, 0.5f, 0.5f});
        r.step(200);
        EXPECT_NEAR(cube.transform().position().y, c.restY, 0.03f);
        EXPECT_NEAR(cube.transform().position().x, c.dropX, 0.03f);
    }
}

// A dynamic body pushes with each of its boxes; after they change at run time (one wall taken away),
// what that box pushed is left behind.
TEST(CompoundCollider, ADynamicBodyPushesWithEveryBoxAndChangesShapeAtRunTime) {
    te::SceneRunner r(kStep);
    box(r.scene(), "floor", {0, -0.5f, 0}, Kind::Static, {60, 1, 60});
    auto& go = r.scene().createObject("cup");
    go.transform().setPosition({0, 0.3f, 0});
    auto& body = go.addComponent<te::Rigidbody>();
    body.setUseGravity(false);
    body.setConstraints(
        te::RigidbodyConstraints::FreezeRotationX | te::RigidbodyConstraints::FreezeRotationY |
        te::RigidbodyConstraints::FreezeRotationZ | te::RigidbodyConstraints::FreezePositionY);
    body.setMass(20);
    auto& shape = go.addComponent<CompoundCollider>();
    // Raised off the floor: only the two walls touch the cube.
    const std::vector<CompoundCollider::Box> walls = {{{-2.25f, 1, 0}, {0.5f, 1.4f, 2}, {1, 0, 0, 0}},
                                                      {{2.25f, 1, 0}, {0.5f, 1.4f, 2}, {1, 0, 0, 0}}};
    shape.setBoxes(walls);
    auto& cube = box(r.scene(), "cube", {0, 0.5f, 0}, Kind::Dynamic);
    auto drive = [&](float vx, int steps) {
        for (int i = 0; i < steps; ++i) {
            body.setVelocity({vx, 0, 0});
            r.step();
        }
    };
    r.step(10);
    drive(3, 100);
    EXPECT_GT(go.transform().position().x, 5.0f);
    EXPECT_NEAR(cube.transform().position().x, go.transform().position().x - 1.5f, 0.2f)
        << "the left wall pushes the cube along";
    drive(0, 60);  // the cube slides to a stop
    shape.setBoxes({walls[1]});
    const float cubeX = cube.transform().position().x;
    drive(3, 50);
    EXPECT_NEAR(cube.transform().position().x, cubeX, 0.05f) << "no wall left to push the cube";
    EXPECT_GT(go.transform().position().x, cubeX + 2.5f);
}
