/*
 * Drives a joystick and a scooper with scripted touches on an empty, gravity-free scene and checks
 * the push, the heading, the reset, the step out of a box and the booster's size. A test builds a
 * Field, whose press and release feed the input, step one frame and then report the touch through
 * UI_Manager. Finger moves go straight to the runner, and the frames after them carry the drag
 * into Axis, the target and finalForce. Screen size, fixed time step and the started and enabled
 * flags are global, so Field sets them anew and a test changes them only after building one.
 */
#include "level/WiperController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/Rigidbody.h"
#include "level/NewJoyStick.h"
#include "settings/GameData.h"
#include "ui/UI_Manager.h"

using namespace tessera;

namespace {

// A joystick and a scooper on an empty field, without gravity, driven by scripted touches the way the
// touch detector reports them.
struct Field {
    te::SceneRunner r{1.0f / 60.0f};
    NewJoyStick* joy;
    WiperController* wiper;
    te::Rigidbody* body;

    explicit Field(int screenHeight = 960, bool lipped = false) {
        te::Screen::setSize(540, screenHeight);
        te::Time::setFixedDeltaTime(0.017f);
        r.scene().createObject("UI_Manager").addComponent<UI_Manager>();
        joy = &r.scene().createObject("NewJoyStick").addComponent<NewJoyStick>();
        auto& s = r.scene().createObject("scooper");
        s.transform().setPosition({0, 0.5f, 0});
        s.transform().setEulerAngles({-90, 0, 0});
        // The object stays inactive until collider, body and tuning values are in place, so that
        // whatever runs on activation finds them set.
        s.setActive(false);
        if (lipped)  // a blade with a lip forward (along -y) at one end
            s.addComponent<te::CompoundCollider>().setBoxes(
                {{{0, 0, 0}, {1, 0.5f, 1}, {1, 0, 0, 0}},
                 {{0.45f, -0.4f, 0}, {0.1f, 0.3f, 1}, {1, 0, 0, 0}}});
        else
            s.addComponent<te::BoxCollider>().setSize({1, 0.5f, 1});
        body = &s.addComponent<te::Rigidbody>();
        body->setUseGravity(false);
        wiper = &s.addComponent<WiperController>();
        wiper->moveSensitivity = 0.02f;
        // This is compared with the square of Axis, so a drag starts to count at an Axis length of
        // about 0.2.
        wiper->minDragRequired = 0.04f;
        wiper->friction = 4;
        wiper->frictionNoTouch = 2;
        wiper->forceLimit = 5;
        s.setActive(true);
        // One frame runs before the two flags go up. Both are global and outlive this Field, which
        // is why they are set for each new one.
        r.step();
        NewJoyStick::isJoyStickEnabled = true;
        GameData::isStarted = true;
    }
    // The frame step comes before the report, so the touch is already in the input state when
    // UI_Manager passes it on. Release keeps the same order.
    void press(te::Vector2 p) {
        r.press(p);
        r.step();
        UI_Manager::instance->OnTouchDetect(true);
    }
    void release(te::Vector2 p) {
        r.release(p);
        r.step();
        UI_Manager::instance->OnTouchDetect(false);
    }
};

}  // namespace

TEST(NewJoyStick, DisplacementIsMeasuredInReferencePixels) {
    // On this screen two pixels make one reference pixel: the 200 pixels moved first give 100, and
    // 600 from the touch-down point give 300. Both are measured from where the finger went down,
    // not from the last move.
    Field f(1820);
    f.press({100, 300});
    f.r.move({300, 300});
    f.r.step();
    EXPECT_NEAR(f.joy->rawAxis.x, 100, 1e-3);
    EXPECT_NEAR(glm::length(f.joy->Axis), 1, 1e-4);
    f.r.move({700, 300});
    f.r.step();
    EXPECT_NEAR(f.joy->rawAxis.x, 300, 1e-3) << "the raw displacement is not clamped";
    EXPECT_NEAR(f.joy->Axis.x, 1, 1e-4);
    f.release({700, 300});
    EXPECT_FALSE(f.joy->isDetect);
    EXPECT_EQ(f.joy->Axis, te::Vector2(0, 0));
}

TEST(WiperController, StillFingerNeverMovesTheTarget) {
    Field f;
    f.press({270, 300});
    te::Vector3 target = f.wiper->targetPosition;
    f.r.move({272, 301});  // tiny wobble: Axis squared stays below minDragRequired
    f.r.runFor(0.5f);
    // The comparison is exact because even a tiny shift per frame would add up over these 30
    // frames.
    EXPECT_EQ(f.wiper->targetPosition, target);
    EXPECT_FLOAT_EQ(f.wiper->finalForce, 0);
}

TEST(WiperController, DragPushesAlongTheHeadingAndReleaseFadesThePush) {
    Field f;
    f.press({270, 300});
    f.r.move({270, 500});  // straight up the screen: forward, heading 0
    f.r.runFor(0.5f);
    EXPECT_GT(f.wiper->finalForce, 0);
    EXPECT_LE(f.wiper->finalForce, f.wiper->forceLimit + 1e-4) << "at a 0.017 s step the cap is forceLimit";
    EXPECT_GT(f.body->position().z, 0.05f) << "pushed forward";
    EXPECT_NEAR(f.wiper->targetRotationAngle, 0, 1e-3);
    // Target and push are noted while the finger is still down, so the checks after the release
    // have something to compare with.
    te::Vector3 target = f.wiper->targetPosition;
    float before = f.wiper->finalForce;
    f.release({270, 500});
    // With frictionNoTouch at 2 a tenth of a second lowers the push without ending it, so both
    // bounds can be checked.
    f.r.runFor(0.1f);
    EXPECT_LT(f.wiper->finalForce, before);
    EXPECT_GT(f.wiper->finalForce, 0);
    EXPECT_EQ(f.wiper->targetPosition, target) << "target and heading keep their last values";
}

TEST(WiperController, SharpReversalTurnsOnTheSpotAndStops) {
    Field f;
    f.press({270, 300});
    f.r.move({270, 600});
    f.r.runFor(0.5f);
    // Without real speed before the reversal the rest of the test would show nothing, so it stops
    // here.
    ASSERT_GT(glm::length(f.body->velocity()), 0.01f);
    // Drag back far past the touch-down point: the heading flips by about 180 degrees.
    f.r.move({270, 0});
    // The run ends at the first frame past 100 degrees. Finding 180 there already shows that the
    // heading jumps within one frame instead of sweeping through the angles between. The absolute
    // value is used because 180 and -180 are the same heading.
    f.r.runUntil([&] { return std::fabs(f.wiper->currentRotationAngle) > 100; }, 1.0f);
    EXPECT_NEAR(std::fabs(f.wiper->targetRotationAngle), 180, 1e-3);
    EXPECT_NEAR(std::fabs(f.wiper->currentRotationAngle), 180, 1e-3);
    // The blade faces along the object's -y axis. Tilted by -90 degrees about x, that axis points
    // to +z at the start, so -1 in z means a full turn.
    te::Vector3 down = -f.wiper->transform().up();
    EXPECT_NEAR(down.z, -1, 1e-3) << "now facing backwards";
}

TEST(WiperController, NoPushWhileNoLevelRuns) {
    Field f;
    // This has to come after the Field is built, since its constructor sets the flag to true.
    GameData::isStarted = false;
    f.press({270, 300});
    f.r.move({270, 600});
    f.r.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.wiper->finalForce, 0);
    EXPECT_NEAR(f.body->position().z, 0, 1e-5);
}

TEST(WiperController, FrameRateFactorScalesTheCap) {
    Field f;
    // The step is twice 0.017 s, hence the factor 2. It changes after the scooper has started, so
    // on_XML_Update is called to work the factor out again.
    te::Time::setFixedDeltaTime(0.034f);
    f.wiper->on_XML_Update();
    EXPECT_NEAR(f.wiper->frameRateFactor, 2, 1e-5);
    f.wiper->friction = 1000;  // follow the goal at once
    f.press({270, 300});
    f.r.move({270, 900});
    f.r.runFor(0.3f);
    // The bound grows with the square of the factor: 5 * 2 * 2 = 20. The check after it makes sure
    // the push really exceeds the unscaled limit of 5.
    EXPECT_LE(f.wiper->finalForce, f.wiper->forceLimit * 4 + 1e-3);
    EXPECT_GT(f.wiper->finalForce, f.wiper->forceLimit);
}

TEST(WiperController, ResetPutsTheScooperBack) {
    Field f;
    f.press({270, 300});
    f.r.move({400, 600});
    f.r.runFor(0.5f);
    f.release({400, 600});
    f.wiper->Reset();
    EXPECT_EQ(f.wiper->transform().localPosition(), f.wiper->startPosition);
    EXPECT_FLOAT_EQ(f.wiper->finalForce, 0);
    EXPECT_FLOAT_EQ(f.wiper->currentRotationAngle, 0);
    // The chase point starts two units ahead of the scooper in z. StandClear sets it up the same
    // way after a move.
    EXPECT_NEAR(f.wiper->targetPosition.z, f.wiper->startPosition.z + 2, 1e-4);
}

TEST(WiperController, StandClearStepsTheShortestWayOutOfABox) {
    // The scooper's footprint: x within ±0.5, z within ±0.25 of its centre at the origin.
    struct Case {
        const char* name;
        te::Vector2 lo, hi;
        te::Vector2 at;  // where its centre ends (x, z)
    };
    // The centre must end half the footprint plus the gap away from the box. For the first case
    // that is z = -1 - 0.25 - 0.25 = -1.5, shorter than going to z = 5.5 or to x = 3.75 on either
    // side. A box starting at z = 0.6 allows a centre up to 0.1, so the scooper stays at 0.
    const Case cases[] = {
        {"box mostly ahead", {-3, -1}, {3, 5}, {0, -1.5f}},
        {"box mostly behind", {-3, -5}, {3, 1}, {0, 1.5f}},
        {"box within the gap ahead", {-1, 0.4f}, {1, 3}, {0, -0.1f}},
        {"box within the gap to the right", {0.6f, -3}, {4, 3}, {-0.15f, 0}},
        {"box beyond the gap ahead", {-1, 0.6f}, {1, 3}, {0, 0}},
        {"box beside", {0.8f, -1}, {4, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.wiper->StandClear(c.lo, c.hi, 0.25f);
        const te::Vector3 p = f.wiper->transform().position();
        EXPECT_NEAR(p.x, c.at.x, 1e-4);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_NEAR(p.z, c.at.y, 1e-4);
        if (c.at != te::Vector2(0)) {  // moved: the chase point starts afresh, as after Reset
            EXPECT_NEAR(f.wiper->targetPosition.z, c.at.y + 2, 1e-4);
            EXPECT_EQ(f.wiper->currentPosition, f.wiper->targetPosition);
        }
    }
}

// The booster grows the scooper twice as big, but its collider only across: as deep and as tall
// as before, its face where the grown model's is; and back to the start when it ends.
TEST(WiperController, TheBoosterWidensTheColliderOnly) {
    for (bool lipped : {false, true}) {
        SCOPED_TRACE(lipped ? "blade with a lip" : "box");
        Field f(960, lipped);
        f.wiper->boostMultiplierScale = 2;
        // The reference is kept through growing and shrinking, so the test relies on the scooper
        // keeping the same collider object.
        const te::Collider& c = *f.wiper->getComponent<te::Collider>();
        // For the plain box the face starts at -0.25. At scale 2 it has to be at -0.5 while the
        // world half depth stays 0.25, so the local half depth becomes 0.125 and the local centre
        // moves to -0.125. With a lip, the first box is the blade and is the one measured.
        const auto face = [&] {  // along the push, from the object's origin, in world units
            const auto* cc = f.wiper->getComponent<te::CompoundCollider>();
            const te::Vector3 centre = cc ? cc->boxes()[0].center : c.localCenter();
            const te::Vector3 size = cc ? cc->boxes()[0].size : c.localHalfExtents() * 2.0f;
            return (centre.y - size.y * 0.5f) * f.wiper->transform().localScale().y;
        };
        // These are sizes along the object's own axes. Because it is tilted about x, y is the
        // depth along the push and z is the height.
        const auto world = [&] { return c.localHalfExtents() * f.wiper->transform().localScale(); };
        const te::Vector3 before = world();
        const float faceBefore = face();
        // The flag goes first, as UpdateSize takes the wanted size from it. The size is measured
        // only after 1.1 s of frames, when the change has had time to finish.
        f.wiper->isBoosterActive = true;
        f.wiper->UpdateSize();
        f.r.runFor(1.1f);
        EXPECT_NEAR(f.wiper->transform().localScale().x, 2, 1e-4);
        EXPECT_NEAR(world().x, before.x * 2, 1e-4);
        EXPECT_NEAR(world().y, before.y, 1e-4) << "as deep";
        EXPECT_NEAR(world().z, before.z, 1e-4) << "as tall";
        EXPECT_NEAR(face(), faceBefore * 2, 1e-4) << "the face where the grown model's is";
        f.wiper->isBoosterActive = false;
        f.wiper->UpdateSize();
        f.r.runFor(1.1f);
        EXPECT_NEAR(world().x, before.x, 1e-4);
        EXPECT_NEAR(world().y, before.y, 1e-4);
        EXPECT_NEAR(face(), faceBefore, 1e-4);
    }
}
