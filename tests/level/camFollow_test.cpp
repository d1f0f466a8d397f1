/*
 * Checks how a camera trails a body along chosen axes, how fast it closes the gap and how it goes
 * home. Rig places both objects and fills in the fields while the camera is inactive, so the
 * offset is measured from those places on activation. The tests then move the body or the camera
 * and step the runner, and each frame closes a share of the remaining gap.
 */
#include "level/camFollow.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"

using namespace tessera;

namespace {

using te::Vector3;

struct Rig {
    te::SceneRunner runner{0.02f};
    te::GameObject& body = runner.scene().createObject("body");
    te::GameObject& cam = runner.scene().createObject("cam");
    camFollow* follow = nullptr;
    Rig(bool x, bool z) {
        body.transform().setPosition(Vector3(1, 0, 2));
        cam.transform().setPosition(Vector3(0, 10, -5));
        cam.setActive(false);
        follow = &cam.addComponent<camFollow>();
        follow->Player = &body;
        follow->XFollow = x;
        follow->ZFollow = z;
        cam.setActive(true);
    }
};

TEST(camFollow, TrailsFollowedAxesKeepsTheOthers) {
    Rig r(true, false);
    // The home position is a static member, shared by the whole class and not kept per camera.
    EXPECT_EQ(camFollow::initialCamPos, Vector3(0, 10, -5));
    r.body.transform().setPosition(Vector3(6, 3, 9));
    r.runner.runFor(5);
    const Vector3 p = r.cam.transform().position();
    EXPECT_NEAR(p.x, 5, 1e-3f);  // body x + the offset of -1 measured at creation
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(p.z, -5);
}

TEST(camFollow, SmoothsAtThreeAndAHalfTimesTheFrameTime) {
    Rig r(false, true);
    r.body.transform().setPosition(Vector3(1, 0, 12));  // target z = 12 - 7 = 5
    r.runner.step();
    // One frame of 0.02 s closes 3.5 * 0.02 = 0.07 of the gap of 10, which takes the camera from
    // -5 to -4.3.
    EXPECT_NEAR(r.cam.transform().position().z, -5 + 10 * 0.07f, 1e-4f);
}

TEST(camFollow, UsesTheSmoothedFrameTimeSoAStallDoesNotJump) {
    Rig r(false, true);
    r.body.transform().setPosition(Vector3(1, 0, 12));  // target z = 5
    r.runner.step();
    // Uneven frames: each step closes the gap by 3.5 times the smoothed frame time, not this frame's.
    const float frames[] = {0.01f, 0.04f, 0.016f, 0.3f, 0.02f, 0.12f};
    for (float dt : frames) {
        SCOPED_TRACE(dt);
        r.runner.setFrameDt(dt);
        const float before = r.cam.transform().position().z;
        r.runner.step();
        const float smooth = te::Time::smoothDeltaTime();
        // If the two times were equal, the next check could not tell which one the camera uses.
        // For the 0.3 s frame the raw share would be 0.3 * 3.5 = 1.05, more than the whole gap.
        EXPECT_NE(smooth, dt);
        EXPECT_NEAR(r.cam.transform().position().z, before + (5 - before) * smooth * 3.5f, 1e-4f);
        // With this frame's own time a 0.3 s stall would have put the camera on its target at once.
        if (dt > 0.2f) EXPECT_LT(r.cam.transform().position().z, 4.0f);
    }
}

TEST(camFollow, WithoutFollowFlagsGlidesBackHomeAndStays) {
    Rig r(false, false);
    r.cam.transform().setPosition(Vector3(4, 4, 4));
    r.runner.runFor(5);
    const Vector3 p = r.cam.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 10, 1e-3f);
    EXPECT_NEAR(p.z, -5, 1e-3f);
    r.follow->isFollowing = false;
    r.cam.transform().setPosition(Vector3(4, 4, 4));
    r.runner.runFor(1);
    EXPECT_EQ(r.cam.transform().position(), Vector3(4, 4, 4));
    // The reset acts at once, with no frame in between, and also works while isFollowing is false.
    r.follow->ResetCamera();
    EXPECT_EQ(r.cam.transform().position(), Vector3(0, 10, -5));
}

}  // namespace
