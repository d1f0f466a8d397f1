/*
 * Runs tweens on scene transforms and compares positions, scales and rotations partway and at the
 * end. The scenes use parents that are moved or turned, so that a mix-up of local and world space
 * shows as a wrong result. Rotations are compared as orientations, by the angle between them, and
 * the table test also adds up the turn frame by frame, because equal orientations can hide a
 * different path.
 */
#include "engine/tween/TransformTween.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace te {
namespace {

// 1/16 s is exact in binary, so 0.5 s is exactly 8 frames and no rounding shifts an end by a
// frame.
constexpr float kFrame = 0.0625f;

void expectVec(const Vector3& v, const Vector3& e) {
    EXPECT_NEAR(v.x, e.x, 1e-4);
    EXPECT_NEAR(v.y, e.y, 1e-4);
    EXPECT_NEAR(v.z, e.z, 1e-4);
}

TEST(TransformTween, MovesInWorldOrLocalSpaceAndOneAxisKeepsTheOthers) {
    SceneRunner runner(kFrame);
    GameObject& parent = runner.scene().createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    GameObject& a = runner.scene().createObject("a", &parent.transform());
    GameObject& b = runner.scene().createObject("b", &parent.transform());
    GameObject& c = runner.scene().createObject("c");
    // With the parent at x = 10, the local end {1, 2, 3} lies at 11 in world space, while the
    // world end of b lies at -9 in local space.
    TransformTween::localMove(a.transform(), {1, 2, 3}, 0.5f);
    TransformTween::move(b.transform(), {1, 2, 3}, 0.5f);
    // The shift of x made halfway survives only if this tween writes y and takes the other axes
    // from the current position in each frame.
    TransformTween::moveY(c.transform(), 0.65f, 0.5f).setRelative().setEase(Ease::Linear);
    runner.runFor(0.25f);
    c.transform().setPosition(c.transform().position() + Vector3(5, 0, 0));  // moved meanwhile: kept
    runner.runFor(0.5f);
    expectVec(a.transform().position(), {11, 2, 3});
    expectVec(b.transform().position(), {1, 2, 3});
    expectVec(b.transform().localPosition(), {-9, 2, 3});
    expectVec(c.transform().position(), {5, 0.65f, 0});
}

TEST(TransformTween, ScalesAndSpeedBasedMovesTakeDistanceOverSpeed) {
    SceneRunner runner(kFrame);
    GameObject& cube = runner.scene().createObject("cube");
    cube.transform().setPosition({0, 1, -4});
    // With setSpeedBased the last argument is a speed in units per second, not a duration: 13 /
    // 6.5 = 2 s.
    Tween move = TransformTween::move(cube.transform(), {0, 1, 9}, 6.5f).setSpeedBased();  // 13 units: 2 s
    TransformTween::scale(cube.transform(), 0.0f, 1).setEase(Ease::Linear);
    runner.runFor(0.5f);
    expectVec(cube.transform().localScale(), {0.5f, 0.5f, 0.5f});
    // Brings the time to 1.9375 s, one frame short of the move's end.
    runner.runFor(1.4375f);
    EXPECT_TRUE(move.isActive());
    runner.step();
    EXPECT_FALSE(move.isActive());
    expectVec(cube.transform().position(), {0, 1, 9});
}

TEST(TransformTween, RotationModes) {
    struct Case {
        const char* name;
        Vector3 startEuler;
        Vector3 end;
        RotateMode mode;
        bool relative;
        Vector3 halfway;     // expected rotation at half time, as Euler angles
        Vector3 finish;      // and at the end
        float turnedAboutY;  // degrees turned about y over the whole tween, summed frame by frame
    };
    // Fast and FastBeyond360 differ in the path, not the end: from 0 to 270 the first turns -90
    // and the second +270. A relative 720 is two full turns for FastBeyond360 and no turn at all
    // for Fast. In the last case 350 goes down through 175 rather than up by 10.
    const Case cases[] = {
        {"fast takes the short way",
         {0, 0, 0},
         {0, 270, 0},
         RotateMode::Fast,
         false,
         {0, -45, 0},
         {0, 270, 0},
         -90},
        {"beyond 360 goes straight",
         {0, 0, 0},
         {0, 270, 0},
         RotateMode::FastBeyond360,
         false,
         {0, 135, 0},
         {0, 270, 0},
         270},
        {"beyond 360 relative turns the whole angle",
         {0, 30, 0},
         {0, 720, 0},
         RotateMode::FastBeyond360,
         true,
         {0, 30 + 360, 0},
         {0, 30, 0},
         720},
        {"fast relative never passes 360",
         {0, 30, 0},
         {0, 720, 0},
         RotateMode::Fast,
         true,
         {0, 30, 0},
         {0, 30, 0},
         0},
        {"each angle from 0 … 360 straight to 0",
         {350, 10, 200},
         {0, 0, 0},
         RotateMode::FastBeyond360,
         false,
         {175, 5, 100},
         {0, 0, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRunner runner(kFrame);
        Transform& t = runner.scene().createObject("cell").transform();
        t.setLocalRotation(Rotation::Euler(c.startEuler));
        TransformTween::localRotate(t, c.end, 1, c.mode).setRelative(c.relative).setEase(Ease::Linear);
        float turned = 0;
        // The heading is the angle of the forward axis in the xz plane, measured from z towards x,
        // which matches a turn about y as long as there is no pitch or roll.
        auto forward = [&] { return t.localRotation() * Vector3(0, 0, 1); };
        auto heading = [&] { return std::atan2(forward().x, forward().z) * Mathf::kRad2Deg; };
        float last = heading();
        // 16 frames make up the 1 s tween, so index 7 is the eighth frame, at half time.
        for (int i = 0; i < 16; ++i) {
            runner.step();
            // DeltaAngle gives the short way between two headings, so the sum is right while a
            // frame turns less than 180 degrees. The fastest case turns 720 / 16 = 45 per frame.
            turned += Mathf::DeltaAngle(last, heading());
            last = heading();
            if (i == 7) {
                EXPECT_LT(Rotation::Angle(t.localRotation(), Rotation::Euler(c.halfway)), 0.01f);
            }
        }
        // A start with pitch and roll makes the heading differ from the y angle, so that case is
        // judged by its orientations alone.
        if (c.startEuler.x == 0) {
            EXPECT_NEAR(turned, c.turnedAboutY, 0.01f);
        }
        EXPECT_LT(Rotation::Angle(t.localRotation(), Rotation::Euler(c.finish)), 0.01f);
    }
}

TEST(TransformTween, WorldRotationOfAChild) {
    SceneRunner runner(kFrame);
    GameObject& parent = runner.scene().createObject("parent");
    parent.transform().setLocalRotation(Rotation::Euler(0, 90, 0));
    Transform& t = runner.scene().createObject("child", &parent.transform()).transform();
    // The end is given in world space. Were it written as a local rotation, the parent's 90
    // degrees about y would still show in t.rotation().
    TransformTween::rotate(t, {0, 0, 24}, 0.5f);
    runner.runFor(1);
    EXPECT_LT(Rotation::Angle(t.rotation(), Rotation::Euler(0, 0, 24)), 0.01f);
}

}  // namespace
}  // namespace te
