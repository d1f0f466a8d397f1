#include "level/WallReturn.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "LevelLoopFixture.h"
#include "level/WiperController.h"

using namespace tessera;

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

TEST(WallReturn, TheFlightBackLiftsArcsOverTheWallsAndLands) {
    const te::Vector3 from(-3.5f, 1.0f, 0.5f), to(0, 1.02f, 0);
    EXPECT_LT(glm::distance(WallReturn::arc(from, to, 3.5f, 0), from), 1e-5f);
    EXPECT_LT(glm::distance(WallReturn::arc(from, to, 3.5f, 1), to), 1e-5f);
    EXPECT_NEAR(WallReturn::arc(from, to, 3.5f, 0.5f).y, 3.5f, 0.05f);
    // It leaves upwards first: a lift, not a slide across.
    const te::Vector3 early = WallReturn::arc(from, to, 3.5f, 0.1f);
    EXPECT_GT(early.y - from.y, 3 * std::fabs(early.x - from.x));
}

namespace {

struct Placed {
    const char* name;
    te::Vector3 at;
    bool returns;
};

// Puts the loose cubes of the board at the given places, at rest.
std::vector<te::GameObject*> place(Loop& g, const std::vector<Placed>& where) {
    std::vector<te::GameObject*> cubes;
    for (te::Transform* t : g.lc->GeneratedCubeParent->transform().children())
        cubes.push_back(&t->gameObject());
    EXPECT_GE(cubes.size(), where.size());
    cubes.resize(where.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        cubes[i]->transform().setPosition(where[i].at);
        auto* body = cubes[i]->getComponent<te::Rigidbody>();
        body->setVelocity({0, 0, 0});
        body->WakeUp();
    }
    return cubes;
}

bool inTheField(te::Vector3 p) {
    return std::fabs(p.x) < 2.6f && std::fabs(p.z) < 2.1f && std::fabs(p.y - 1.0f) < 0.2f;
}

}  // namespace

// Only lost cubes come back: one lying on a wall at once, one at rest against a wall or in a
// corner once it has lain still for a while out of the scooper's reach; one in the open stays.
TEST(WallReturn, LostCubesComeBackIntoTheFieldAndOthersStay) {
    Loop g({picture(8, 6, 4)});                       // x -4 … 4, z -3 … 3; the walls two cells thick
    g.wiper->transform().setPosition({0, 0.5f, -6});  // out of reach of all of them
    const std::vector<Placed> where = {
        {"against the left wall", {-3.5f, 1.0f, 0.5f}, true},
        {"in the top right corner", {3.5f, 1.0f, 2.5f}, true},
        {"lying on the left wall", {-5.0f, 2.2f, -1.0f}, true},
        {"in the open", {0.5f, 1.0f, -1.5f}, false},
    };
    std::vector<te::GameObject*> cubes = place(g, where);
    g.run.runFor(0.5f);
    EXPECT_GT(cubes[2]->transform().position().y, 2.5f) << "the one on the wall is on its way at once";
    EXPECT_LT(glm::distance(cubes[0]->transform().position(), where[0].at), 0.2f) << "the others wait";
    g.run.runFor(2.5f);
    for (size_t i = 0; i < where.size(); ++i) {
        SCOPED_TRACE(where[i].name);
        const te::Vector3 p = cubes[i]->transform().position();
        if (where[i].returns) {
            EXPECT_TRUE(inTheField(p)) << p.x << ", " << p.y << ", " << p.z;
        } else {
            EXPECT_LT(glm::distance(p, where[i].at), 0.1f);
        }
    }
    EXPECT_EQ(g.pc->PaintedCounter, 0);
}

// A cube the scooper is next to is not lost: the player may be about to push it along the wall.
TEST(WallReturn, ACubeAgainstAWallStaysWhileTheScooperIsNear) {
    Loop g({picture(8, 6, 4)});
    std::vector<te::GameObject*> cubes = place(g, {{"against the left wall", {-3.5f, 1.0f, 0.5f}, false}});
    g.wiper->transform().setPosition({-1.0f, 0.5f, 0.5f});
    g.wiper->rb->setVelocity({0, 0, 0});
    g.run.runFor(3.0f);
    EXPECT_LT(std::fabs(cubes[0]->transform().position().x + 3.5f), 0.2f);
}

// A hole on the board's edge takes a cube pushed along the wall to it.
TEST(WallReturn, ACubeSlidingAlongAWallReachesAHoleOnTheEdge) {
    Loop g({picture(8, 6, 1)});  // one hole, in the bottom left corner cell (-3.5, -2.5)
    g.wiper->transform().setPosition({3, 0.5f, 2});
    std::vector<te::GameObject*> cubes = place(g, {{"against the bottom wall", {-1.0f, 1.0f, -2.5f}, false}});
    // Returning it the moment it touched the wall would take it away from the hole.
    cubes[0]->getComponent<te::Rigidbody>()->setVelocity({-6, 0, 0});
    g.run.runFor(2.0f);
    EXPECT_EQ(g.pc->PaintedCounter, 1);
}

// The flight back is seen: the cube rises over the walls and moves a little each frame.
TEST(WallReturn, AReturnedCubeFliesBackInSmallSteps) {
    Loop g({picture(8, 6, 4)});
    g.wiper->transform().setPosition({0, 0.5f, -6});
    std::vector<te::GameObject*> cubes = place(g, {{"lying on the left wall", {-5.0f, 2.2f, -1.0f}, true}});
    te::Vector3 last = cubes[0]->transform().position();
    float highest = last.y, longestStep = 0;
    for (int frame = 0; frame < 90; ++frame) {
        g.run.step();
        const te::Vector3 p = cubes[0]->transform().position();
        highest = std::max(highest, p.y);
        longestStep = std::max(longestStep, glm::distance(p, last));
        last = p;
    }
    EXPECT_TRUE(inTheField(last));
    EXPECT_GT(highest, 3.0f) << "over the wall tops";
    EXPECT_LT(longestStep, 0.5f) << "no jump";
}

}  // namespace
