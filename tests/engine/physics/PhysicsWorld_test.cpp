#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "Bodies.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"

using namespace physics_test;
using te::Vector3;

namespace {
constexpr float kStep = 0.02f;  // the runner's frame equals the physics step: one step per frame
}

TEST(PhysicsWorld, TriggerEnterRunsOncePerOverlapOnBothObjects) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    auto& hole = box(s, "hole", {0, 0, 0}, Kind::Kinematic, {1, 1, 1}, true);
    auto& cube = box(s, "cube", {-3, 0, 0}, Kind::Dynamic);
    rb(cube).setUseGravity(false);
    auto& holeLog = log(hole);
    auto& cubeLog = log(cube);

    rb(cube).setVelocity({5, 0, 0});  // crosses the volume in about 0.4 s
    r.step(80);
    EXPECT_EQ(holeLog.hits, std::vector<std::string>{"cube"});
    EXPECT_EQ(cubeLog.hits, std::vector<std::string>{"hole"});
    EXPECT_GT(cube.transform().position().x, 3.0f) << "a trigger pushes nothing";

    // Staying inside raises nothing more; leaving and coming back raises again.
    rb(cube).setVelocity({-5, 0, 0});
    r.step(50);  // back inside
    rb(cube).setVelocity({0, 0, 0});
    r.step(30);
    EXPECT_EQ(holeLog.hits.size(), 2u);
    EXPECT_EQ(cubeLog.hits.size(), 2u);
    EXPECT_EQ(s.system<te::PhysicsWorld>().overlapCount(), 1u);
}

TEST(PhysicsWorld, NoTriggerEventWhenEitherSideIsOutOfTheContact) {
    struct Case {
        const char* name;
        void (*prepare)(te::GameObject& hole, te::GameObject& cube);
    };
    const Case cases[] = {
        {"trigger collider disabled", [](te::GameObject& h, te::GameObject&) { bc(h).setEnabled(false); }},
        {"body collider disabled", [](te::GameObject&, te::GameObject& c) { bc(c).setEnabled(false); }},
        {"volume made solid", [](te::GameObject& h, te::GameObject&) { bc(h).setIsTrigger(false); }},
        {"trigger object inactive", [](te::GameObject& h, te::GameObject&) { h.setActive(false); }},
        {"body object inactive", [](te::GameObject&, te::GameObject& c) { c.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(kStep);
        auto& hole = box(r.scene(), "hole", {0, 0, 0}, Kind::Kinematic, {1, 1, 1}, true);
        auto& cube = box(r.scene(), "cube", {0, 3, 0}, Kind::Dynamic);
        auto& holeLog = log(hole);
        auto& cubeLog = log(cube);
        c.prepare(hole, cube);
        r.step(60);  // the cube falls through where the volume is
        EXPECT_TRUE(holeLog.hits.empty());
        EXPECT_TRUE(cubeLog.hits.empty());
    }
}

TEST(PhysicsWorld, DisablingAVolumeInAHandlerStopsLaterEntersOfTheSameStep) {
    // Two cubes reach one hole in the same step: the first (by creation) fills it and closes it.
    struct Filler : te::Component {
        int* fills;
        explicit Filler(int* f) : fills(f) {}
        void OnTriggerEnter(te::Collider& other) override {
            if (other.gameObject().name() != "hole" || !other.enabled()) return;
            ++*fills;
            other.setEnabled(false);
            getComponent<te::BoxCollider>()->setEnabled(false);
        }
    };
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "hole", {0, 0, 0}, Kind::Kinematic, {2, 1, 2}, true);
    int fills = 0;
    std::vector<te::GameObject*> cubes;
    for (float x : {-0.45f, 0.45f}) {
        auto& c = box(s, "cube", {x, 1.6f, 0}, Kind::Dynamic, {0.8f, 0.8f, 0.8f});
        c.addComponent<Filler>(&fills);
        cubes.push_back(&c);
    }
    r.step(60);
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(bc(*cubes[0]).enabled()) << "the older cube is served first";
    EXPECT_TRUE(bc(*cubes[1]).enabled());
}

TEST(PhysicsWorld, KinematicAndStaticTriggersDetectDynamicBodies) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {20, 1, 20});
    auto& resting = box(s, "resting", {0, 0.5f, 0}, Kind::Dynamic);
    auto& sweeper = box(s, "sweeper", {-4, 0.5f, 0}, Kind::Kinematic, {1, 2, 1}, true);
    auto& pit = box(s, "pit", {6, 0.5f, 0}, Kind::Static, {1, 1, 1}, true);
    for (auto* go : {&resting, &sweeper, &pit}) log(*go);
    r.step(150);  // the resting cube falls asleep
    ASSERT_TRUE(rb(resting).IsSleeping());
    // Moving the kinematic volume by its transform sweeps it over the sleeping cube.
    for (int i = 0; i < 40; ++i) {
        sweeper.transform().setPosition({-4 + 0.2f * static_cast<float>(i), 0.5f, 0});
        r.step();
    }
    EXPECT_EQ(log(sweeper).hits, std::vector<std::string>{"resting"});
    // A static volume catches a body pushed into it.
    sweeper.transform().setPosition({0, 0.5f, 8});
    rb(resting).setVelocity({10, 0, 0});
    r.step(60);
    EXPECT_EQ(log(pit).hits, std::vector<std::string>{"resting"});
    EXPECT_EQ(log(resting).hits, (std::vector<std::string>{"sweeper", "pit"}));
}

namespace {

// A small heap thrown on a floor with walls; returns every cube's position bits after `steps`.
std::vector<float> runHeap(int steps) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {12, 1, 12});
    box(s, "cell", {2, 0.5f, 2}, Kind::Static);
    box(s, "hole", {-2, 0.5f, -2}, Kind::Kinematic, {1, 1, 1}, true);
    std::vector<te::GameObject*> cubes;
    for (int i = 0; i < 27; ++i) {
        auto& c = box(s, std::to_string(i),
                      {static_cast<float>(i % 3) * 1.1f, 1.0f + static_cast<float>(i / 9) * 1.05f,
                       static_cast<float>((i / 3) % 3) * 1.1f},
                      Kind::Dynamic);
        c.transform().setEulerAngles({0, static_cast<float>(i) * 7.0f, 0});
        cubes.push_back(&c);
    }
    rb(*cubes[0]).AddForce({-4, 2, -3}, te::ForceMode::VelocityChange);
    r.step(steps);
    std::vector<float> out;
    for (auto* c : cubes) {
        const Vector3 p = c->transform().position();
        const te::Quaternion q = c->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

}  // namespace

TEST(PhysicsWorld, SameSceneRunTwiceGivesBitIdenticalPoses) {
    const std::vector<float> a = runHeap(150);
    const std::vector<float> b = runHeap(150);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_NE(a, runHeap(149)) << "the heap is still moving, so the comparison means something";
}

TEST(PhysicsWorld, FixedStepLengthCanChangeAtRunTime) {
    for (float dt : {0.02f, 0.01f, 0.015f}) {
        SCOPED_TRACE(dt);
        te::SceneRunner r(dt);
        te::Time::setFixedDeltaTime(dt);
        auto& cube = box(r.scene(), "cube", {0, 100, 0}, Kind::Dynamic);
        r.step(20);  // free fall: v = g t after 20 steps of dt
        EXPECT_NEAR(rb(cube).velocity().y, -9.81f * 20 * dt, 1e-3f);
    }
}

TEST(PhysicsWorld, SleepingHeapStaysStillUntilTouchedThenTheTouchSpreadsThroughIt) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {30, 1, 30});
    std::vector<te::GameObject*> heap;
    for (int i = 0; i < 12; ++i) {  // a tower whose cubes overlap a little, as spawned heaps do
        auto& c = box(s, "h", {0, 0.5f + static_cast<float>(i) * 0.95f, 0}, Kind::Dynamic);
        rb(c).Sleep();
        heap.push_back(&c);
    }
    const Vector3 top = heap.back()->transform().position();
    r.step(150);
    EXPECT_EQ(heap.back()->transform().position(), top);
    for (auto* c : heap) EXPECT_TRUE(rb(*c).IsSleeping());

    auto& pusher = box(s, "pusher", {-5, 0.5f, 0}, Kind::Dynamic);
    rb(pusher).setVelocity({8, 0, 0});
    r.step(28);  // up to the touch
    // Each step wakes the cubes a few contacts further up, which burst apart in turn.
    r.step(15);
    EXPECT_FALSE(rb(*heap.back()).IsSleeping()) << "the touch spreads through the heap";
    EXPECT_NE(heap.back()->transform().position(), top);
}

// A long row of cubes side by side, nudged at one end step after step: the cubes far from the
// nudging come to rest and sleep, though they touch the awake ones through the row.
TEST(PhysicsWorld, RestingPartOfAGroupSleepsWhileAnotherPartKeepsMoving) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {60, 1, 60});
    std::vector<te::GameObject*> row;
    for (int i = 0; i < 24; ++i)
        row.push_back(&box(s, "c", {static_cast<float>(i) * 1.01f, 0.5f, 0}, Kind::Dynamic));
    auto& nudged = *row.front();
    for (int i = 0; i < 300; ++i) {
        rb(nudged).setVelocity({0, 0, i % 20 < 10 ? 1.5f : -1.5f});  // side to side, on the spot
        r.step();
    }
    EXPECT_FALSE(rb(nudged).IsSleeping());
    EXPECT_TRUE(rb(*row.back()).IsSleeping()) << "twenty contacts away from the nudging";
}

// Resting cubes beyond the simulated part stand still for the solver; a push that would move one
// wakes it, so even a push too slow to count as moving shoves the whole row instead of meeting a wall.
TEST(PhysicsWorld, SlowPushShovesAWholeRowOfRestingCubes) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {80, 1, 80});
    std::vector<te::GameObject*> row;
    for (int i = 0; i < 12; ++i)
        row.push_back(&box(s, "c", {static_cast<float>(i) * 1.0f, 0.5f, 0}, Kind::Dynamic));
    r.step(150);  // the row comes to rest and sleeps
    ASSERT_TRUE(rb(*row.back()).IsSleeping());
    auto& pusher = box(s, "pusher", {-1.05f, 0.55f, 0}, Kind::Dynamic, {1, 0.9f, 3});
    rb(pusher).setMass(50);
    rb(pusher).setUseGravity(false);  // clear of the floor: all its push goes into the row
    const float far = row.back()->transform().position().x;
    for (int i = 0; i < 500; ++i) {  // 10 s at 0.08 units/s: 0.8 units
        rb(pusher).setVelocity({0.08f, 0, 0});
        r.step();
    }
    EXPECT_GT(pusher.transform().position().x, -1.05f + 0.6f) << "the pusher went on";
    EXPECT_GT(row.back()->transform().position().x, far + 0.5f) << "the far end moved with it";
}

TEST(PhysicsWorld, TouchedRingOfOverlappingCubesBurstsButStaysOnTheField) {
    // Fifteen unit cubes on a 1.2 ring, floors stacked one cube apart, odd floors turned: they
    // overlap heavily until the first touch.
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {40, 1, 40});
    std::vector<te::GameObject*> cubes;
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 15; ++k) {
            const float deg = 360.0f * static_cast<float>(k) / 15.0f + (f % 2 ? 12.0f : 0.0f);
            const float th = glm::radians(deg);
            auto& c = box(s, "c", {1.2f * std::sin(th), 0.5f + static_cast<float>(f), 1.2f * std::cos(th)},
                          Kind::Dynamic);
            c.transform().setEulerAngles({0, deg, 0});
            rb(c).Sleep();
            cubes.push_back(&c);
        }
    auto& pusher = box(s, "pusher", {-6, 0.5f, 0}, Kind::Dynamic);
    rb(pusher).setVelocity({6, 0, 0});
    float fastest = 0;
    for (int i = 0; i < 200; ++i) {
        r.step();
        for (auto* c : cubes) fastest = std::max(fastest, glm::length(rb(*c).velocity()));
    }
    EXPECT_LT(fastest, 15.0f) << "overlap is resolved by moving, not by launching";
    for (auto* c : cubes) {
        const Vector3 p = c->transform().position();
        EXPECT_LT(std::hypot(p.x, p.z), 10.0f);
        EXPECT_GT(p.y, 0.0f);
    }
}

TEST(PhysicsWorld, StaticCellsMergeIntoRectanglesThatFollowChanges) {
    // An 8 × 8 board of unit cells at scale 1.01 (neighbours overlap a little) with one gap.
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    te::GameObject* cells[8][8];
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) {
            auto& c = box(s, "cell", {static_cast<float>(x), 0, static_cast<float>(z)}, Kind::Static);
            c.transform().setLocalScale(Vector3(1.01f));
            cells[z][x] = &c;
        }
    bc(*cells[3][3]).setEnabled(false);
    auto& world = s.system<te::PhysicsWorld>();
    EXPECT_EQ(world.mergedColliderCount(), 63u);
    EXPECT_LE(world.mergedRectangleCount(), 5u);

    auto& onCell = box(s, "onCell", {5, 2, 5}, Kind::Dynamic, {0.8f, 0.8f, 0.8f});
    auto& overGap = box(s, "overGap", {3, 2, 3}, Kind::Dynamic, {0.8f, 0.8f, 0.8f});
    auto& later = box(s, "later", {6, 2, 1}, Kind::Dynamic, {0.8f, 0.8f, 0.8f});
    r.step(60);
    EXPECT_NEAR(onCell.transform().position().y, 0.505f + 0.4f, 0.02f);
    EXPECT_LT(overGap.transform().position().y, -1.0f) << "falls through the gap";
    EXPECT_NEAR(later.transform().position().y, 0.905f, 0.02f);

    // Cells opened later take part no more; the rectangles are redrawn at the next step.
    cells[1][6]->setActive(false);
    rb(later).WakeUp();
    r.step(60);
    EXPECT_LT(later.transform().position().y, -1.0f);
    EXPECT_EQ(world.mergedColliderCount(), 62u);

    // The same board unmerged behaves the same, with one Bullet object per cell.
    te::PhysicsSettings set = world.settings();
    set.mergeStaticBoxes = false;
    world.setSettings(set);
    r.step();
    EXPECT_EQ(world.mergedColliderCount(), 0u);
    EXPECT_EQ(world.bulletObjectCount(), 62u + 3u);
    EXPECT_NEAR(onCell.transform().position().y, 0.905f, 0.02f);
}

TEST(PhysicsWorld, ABodyFallingAsleepInsideAVolumeDoesNotEnterAgainWhenWoken) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {10, 1, 10});
    auto& pool = box(s, "pool", {0, 1, 0}, Kind::Static, {3, 2, 3}, true);
    auto& cube = box(s, "cube", {0, 3, 0}, Kind::Dynamic);
    auto& poolLog = log(pool);
    r.step(200);
    ASSERT_TRUE(rb(cube).IsSleeping());
    EXPECT_EQ(poolLog.hits.size(), 1u);
    rb(cube).WakeUp();
    r.step(5);
    EXPECT_EQ(poolLog.hits.size(), 1u) << "still the same overlap";
    rb(cube).setVelocity({0, 0, 12});  // out, then back in
    r.step(40);
    cube.transform().setPosition({0, 0.5f, 0});
    r.step(5);
    EXPECT_EQ(poolLog.hits.size(), 2u);
}

TEST(PhysicsWorld, ASleepingBodyInsideAStillVolumeEntersOnlyOnceWoken) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {20, 1, 20});
    auto& hole = box(s, "hole", {0, 0.5f, 0}, Kind::Kinematic, {1, 1, 1}, true);
    log(hole);
    r.step(5);
    // A heap cube spawned asleep right on the volume, as a level's heap is.
    auto& cube = box(s, "cube", {0, 0.5f, 0}, Kind::Dynamic);
    rb(cube).Sleep();
    r.step(30);
    EXPECT_TRUE(log(hole).hits.empty()) << "a still heap fills nothing";
    rb(cube).WakeUp();
    r.step(5);
    EXPECT_EQ(log(hole).hits, std::vector<std::string>{"cube"});
}

// A board's worth of volumes and bodies made in one frame, left to rest, crossed, then destroyed in one
// frame: every overlap is found once, whichever was made first, and nothing stays behind.
TEST(PhysicsWorld, ABoardMadeAtOnceFindsEveryOverlapAndGoesAtOnce) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    auto& world = s.system<te::PhysicsWorld>();
    const size_t before = world.bulletObjectCount();
    constexpr int kSide = 12;
    // Built inactive and switched on in one go, as a level's cells are.
    te::GameObject& board = s.createObject("board");
    board.setActive(false);
    te::GameObject& heap = s.createObject("heap");
    heap.setActive(false);
    std::vector<TriggerLog*> logs;
    for (int iz = 0; iz < kSide; ++iz)
        for (int ix = 0; ix < kSide; ++ix) {
            te::GameObject& v = s.createObject("volume", &board.transform());
            v.transform().setPosition({ix * 2.0f, 0, iz * 2.0f});
            v.addComponent<te::Rigidbody>().setIsKinematic(true);
            v.addComponent<te::BoxCollider>().setIsTrigger(true);
            logs.push_back(&v.addComponent<TriggerLog>());
            if (ix % 3 == 0 && iz % 2 == 0) {
                te::GameObject& c = s.createObject("cube", &heap.transform());
                c.transform().setPosition({ix * 2.0f, 0, iz * 2.0f});
                c.addComponent<te::Rigidbody>().setUseGravity(false);
                c.addComponent<te::BoxCollider>();
            }
        }
    heap.setActive(true);  // the bodies first: the volumes made after them must still find them
    board.setActive(true);
    r.step(1);
    for (int i = 0; i < kSide * kSide; ++i) {
        const bool covered = (i % kSide) % 3 == 0 && (i / kSide) % 2 == 0;
        EXPECT_EQ(logs[static_cast<size_t>(i)]->hits,
                  covered ? std::vector<std::string>{"cube"} : std::vector<std::string>{})
            << "volume " << i;
    }

    r.step(150);  // everything falls asleep and rests
    auto& runner = box(s, "runner", {-3, 0, 2}, Kind::Dynamic);
    rb(runner).setUseGravity(false);
    rb(runner).setVelocity({10, 0, 0});
    r.step(150);
    for (int ix = 0; ix < kSide; ++ix) {
        const auto& hits = logs[static_cast<size_t>(kSide + ix)]->hits;
        EXPECT_EQ(hits, std::vector<std::string>{"runner"}) << "volume " << kSide + ix;
    }

    s.destroy(board);
    s.destroy(heap);
    s.destroy(runner);
    r.step(1);
    EXPECT_EQ(world.bulletObjectCount(), before);
    EXPECT_EQ(world.overlapCount(), 0u);
}

namespace {
// A kinematic volume built inactive and switched on, as a board's holes are.
te::GameObject& boardVolume(te::Scene& s, const std::string& name, Vector3 pos, float turnY = 0) {
    te::GameObject& v = s.createObject(name);
    v.setActive(false);
    v.transform().setPosition(pos);
    v.transform().setRotation(te::Rotation::Euler({0, turnY, 0}));
    v.addComponent<te::Rigidbody>().setIsKinematic(true);
    v.addComponent<te::BoxCollider>().setIsTrigger(true);
    v.addComponent<TriggerLog>();
    v.setActive(true);
    return v;
}
}  // namespace

// Still volumes cost no Bullet object until a body comes near or they change; from then on they act
// as any other volume: entered once, in order, swept over a sleeping body when moved, falling when
// made dynamic.
TEST(PhysicsWorld, StillVolumesJoinTheWorldOnlyWhenNeededAndThenActAsAnyOther) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    auto& world = s.system<te::PhysicsWorld>();
    const size_t before = world.bulletObjectCount();
    std::vector<std::string> names;
    std::vector<te::GameObject*> row;
    for (int i = 0; i < 6; ++i) {
        names.push_back("v" + std::to_string(i));
        // The last is turned, and only its corner reaches the runner's path.
        row.push_back(i < 5 ? &boardVolume(s, names.back(), {i * 2.0f, 0, 0})
                            : &boardVolume(s, names.back(), {i * 2.0f, 0, 1.1f}, 45));
    }
    auto& moved = boardVolume(s, "moved", {0, 0, 20});
    auto& broken = boardVolume(s, "broken", {10, 0, 20});
    r.step(2);
    EXPECT_EQ(world.bulletObjectCount(), before) << "no body near: no volume in Bullet yet";

    auto& runner = box(s, "runner", {-3, 0, 0}, Kind::Dynamic);
    rb(runner).setUseGravity(false);
    rb(runner).setVelocity({10, 0, 0});
    auto& runnerLog = log(runner);
    r.step(150);
    EXPECT_EQ(runnerLog.hits, names);
    for (te::GameObject* v : row) EXPECT_EQ(log(*v).hits, std::vector<std::string>{"runner"});

    auto& sleeper = box(s, "sleeper", {5, 0, 20}, Kind::Dynamic);
    rb(sleeper).setUseGravity(false);
    rb(sleeper).Sleep();
    r.step(5);
    EXPECT_TRUE(log(moved).hits.empty());
    moved.transform().setPosition({5, 0, 20});
    r.step(2);
    EXPECT_EQ(log(moved).hits, std::vector<std::string>{"sleeper"}) << "a moving volume sweeps over it";

    const float y = broken.transform().position().y;
    rb(broken).setIsKinematic(false);
    r.step(30);
    EXPECT_LT(broken.transform().position().y, y - 0.5f);

    for (te::GameObject* v : row) s.destroy(*v);
    s.destroy(moved);
    s.destroy(broken);
    s.destroy(runner);
    s.destroy(sleeper);
    r.step(1);
    EXPECT_EQ(world.bulletObjectCount(), before);
    EXPECT_EQ(world.overlapCount(), 0u);
}

// Only bodies that moved or were changed since the last step look for volumes to wake; a body asleep
// where it was looks no more. Each change that can bring a sleeping body near a volume counts, in
// the step that follows it (a volume joining a step late would change Bullet's order of objects).
TEST(PhysicsWorld, StillVolumesWakeInTheStepAfterASleepingBodyIsPushedOrMovedNearThem) {
    struct Case {
        const char* name;
        std::function<void(te::GameObject&)> change;
    };
    const Case cases[] = {
        {"pushed towards it",
         [](te::GameObject& c) {
             rb(c).setVelocity({-40, 0, 0});
         }},
        {"given an impulse",
         [](te::GameObject& c) {
             rb(c).AddForce({-40, 0, 0}, te::ForceMode::Impulse);
         }},
        {"moved next to it",
         [](te::GameObject& c) {
             c.transform().setPosition({0.8f, 0, 0});
         }},
        {"moved by its body",
         [](te::GameObject& c) {
             rb(c).MovePosition({0.8f, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(kStep);
        te::Scene& s = r.scene();
        auto& world = s.system<te::PhysicsWorld>();
        auto& volume = boardVolume(s, "volume", {0, 0, 0});
        auto& cube = box(s, "cube", {2.5f, 0, 0}, Kind::Dynamic);
        rb(cube).setUseGravity(false);
        rb(cube).Sleep();
        r.step(20);
        const size_t asleep = world.bulletObjectCount();
        c.change(cube);
        r.step(1);
        EXPECT_EQ(world.bulletObjectCount(), asleep + 1) << "the volume joined Bullet in this step";
        r.step(20);
        EXPECT_EQ(log(volume).hits, std::vector<std::string>{"cube"});
    }
}
