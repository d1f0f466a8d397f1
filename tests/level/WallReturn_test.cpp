#include "level/WallReturn.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "LevelLoopFixture.h"
#include "level/WiperController.h"

namespace {

using loop_test::Loop;
using loop_test::picture;

TEST(WallReturn, DropsAtTheCentreOrTheFreeSpotFarthestFromTheScooper) {
    const te::Vector3 centre(0, 0, 0);
    const te::Vector2 half(4, 3);  // spots at the centre and at (±2, ±1.5)
    struct Case {
        const char* name;
        te::Vector3 scooper;
        std::vector<te::Vector3> occupied;
        te::Vector3 spot;
    } cases[] = {
        {"scooper away from the centre: the centre", {-3, 1, -2}, {}, {0, 0, 0}},
        {"the centre taken: farthest from the scooper", {-3, 1, -2}, {{0.3f, 1, -0.2f}}, {2, 0, 1.5f}},
        {"scooper near the centre: farthest from it", {1.5f, 1, 1}, {}, {-2, 0, -1.5f}},
        {"that spot taken too: the next farthest", {-3, 1, -2}, {{0, 1, 0}, {2.3f, 1, 1.2f}}, {2, 0, -1.5f}},
        {"all taken: the centre anyway",
         {-3, 1, -2},
         {{0, 1, 0}, {2, 1, 1.5f}, {-2, 1, 1.5f}, {2, 1, -1.5f}, {-2, 1, -1.5f}},
         {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const te::Vector3 p = WallReturn::dropPoint(centre, half, k.scooper, k.occupied, 1.0f);
        EXPECT_LT(glm::distance(p, k.spot), 1e-4f) << p.x << ", " << p.z;
    }
}

// A cube against a wall or lying on one comes back into the open field; one in the middle stays.
TEST(WallReturn, CubesAtOrOnTheWallsComeBackIntoTheField) {
    Loop g({picture(8, 6, 4)});  // x -4 … 4, z -3 … 3; the walls two cells thick
    std::vector<te::GameObject*> cubes;
    for (te::Transform* t : g.lc->GeneratedCubeParent->transform().children())
        cubes.push_back(&t->gameObject());
    ASSERT_EQ(cubes.size(), 4u);
    const te::Vector3 at[] = {{-3.55f, 1.0f, 0.5f},  // against the left wall
                              {3.0f, 1.0f, 2.6f},    // in the top right corner
                              {-5.0f, 2.2f, -1.0f},  // lying on the left wall
                              {0.5f, 1.0f, -1.5f}};  // in the open: stays
    for (size_t i = 0; i < cubes.size(); ++i) cubes[i]->transform().setPosition(at[i]);
    g.run.runFor(1.0f);
    for (size_t i = 0; i < 3; ++i) {
        const te::Vector3 p = cubes[i]->transform().position();
        SCOPED_TRACE(i);
        EXPECT_LT(std::fabs(p.x), 2.6f);
        EXPECT_LT(std::fabs(p.z), 2.1f);
        EXPECT_NEAR(p.y, 1.0f, 0.2f) << "dropped onto the board";
    }
    EXPECT_LT(glm::distance(cubes[3]->transform().position(), at[3]), 0.1f);
    EXPECT_EQ(g.pc->PaintedCounter, 0);
}

}  // namespace
