/*
 * Checks how rigid bodies respond to forces, constraints, drag and changes of kind once a scene is
 * stepped. Each test builds its own runner with a 0.02 s step, places boxes through the shared
 * helper, sets up the body and then steps a fixed number of times. Results are read back from the
 * body, its transform or both, since the two have to agree. Exact comparisons mark what must not
 * move or turn at all, while tolerances cover integrated motion.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "Bodies.h"
#include "engine/core/SceneRunner.h"
#include "engine/math/Rotation.h"

using namespace physics_test;
using te::Vector3;

namespace {
// Seconds per step, so 50 steps make one second and 25 make half of one.
constexpr float kStep = 0.02f;

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        te::ForceMode mode;
        float mass;
        Vector3 expected;  // after one step of a (4, 0, 0) push
    };
    // Only Force and Acceleration scale with the step, and only Impulse and Force divide by the
    // mass. An impulse of 4 gives 4 / 0.5 = 8 or 4 / 10 = 0.4, a force of 4 on mass 2 gives 4 *
    // 0.02 / 2 = 0.04, and an acceleration of 4 gives 0.08.
    const Case cases[] = {
        {te::ForceMode::VelocityChange, 0.5f, {4, 0, 0}},
        {te::ForceMode::VelocityChange, 10.0f, {4, 0, 0}},
        {te::ForceMode::Impulse, 0.5f, {8, 0, 0}},
        {te::ForceMode::Impulse, 10.0f, {0.4f, 0, 0}},
        {te::ForceMode::Force, 2.0f, {4 * kStep / 2, 0, 0}},
        {te::ForceMode::Acceleration, 2.0f, {4 * kStep, 0, 0}},
    };
    for (const Case& c : cases) {
        // Mode times 100 plus the truncated mass tells the rows apart; a mass of 0.5 counts as 0.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + static_cast<int>(c.mass));
        te::SceneRunner r(kStep);
        auto& go = box(r.scene(), "b", {0, 0, 0}, Kind::Dynamic);
        rb(go).setUseGravity(false);
        rb(go).setMass(c.mass);
        rb(go).AddForce({4, 0, 0}, c.mode);
        r.step();
        expectNear(rb(go).velocity(), c.expected);
    }
}

TEST(Rigidbody, VelocityChangeIsImmediateAndWakesASleepingBody) {
    te::SceneRunner r(kStep);
    auto& go = box(r.scene(), "b", {0, 0, 0}, Kind::Dynamic);
    rb(go).setUseGravity(false);
    rb(go).Sleep();
    r.step(5);
    // The wake-up below proves something only if the body is really asleep by now.
    ASSERT_TRUE(rb(go).IsSleeping());
    rb(go).AddForce({0, 0, 3}, te::ForceMode::VelocityChange);
    expectNear(rb(go).velocity(), {0, 0, 3});
    EXPECT_FALSE(rb(go).IsSleeping());
    r.step(50);  // one second
    expectNear(go.transform().position(), {0, 0, 3}, 1e-3f);
}

TEST(Rigidbody, KinematicSwitchesAtRunTime) {
    te::SceneRunner r(kStep);
    auto& go = box(r.scene(), "b", {0, 10, 0}, Kind::Kinematic);
    r.step(25);
    EXPECT_EQ(go.transform().position().y, 10.0f) << "kinematic bodies ignore gravity";
    rb(go).setIsKinematic(false);
    rb(go).setVelocity({1, 0, 0});
    r.step(25);
    // Half a second of free fall at 9.81 drops the body about 1.2 units, to roughly 8.8, while x
    // gains about 1 * 0.5 = 0.5.
    EXPECT_LT(go.transform().position().y, 8.9f);
    EXPECT_GT(go.transform().position().x, 0.4f);
    rb(go).setIsKinematic(true);
    const Vector3 held = go.transform().position();
    // The body was moving when it became kinematic, so any velocity still applied would show as a
    // shift from the held position.
    r.step(25);
    EXPECT_EQ(go.transform().position(), held);
    expectNear(rb(go).velocity(), {0, 0, 0});
}

TEST(Rigidbody, KinematicBodyFollowingItsTransformPushesDynamicBodies) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    box(s, "floor", {0, -0.5f, 0}, Kind::Static, {40, 1, 40});
    auto& wall = box(s, "wall", {-3, 1, 0}, Kind::Kinematic, {1, 2, 4});
    auto& cube = box(s, "cube", {0, 0.5f, 0}, Kind::Dynamic);
    r.step(10);
    for (int i = 1; i <= 100; ++i) {  // 4 units/s for 2 s
        // The position comes from i and not from the previous position, so rounding does not build
        // up: step 100 gives -3 + 8 = 5.
        wall.transform().setPosition({-3 + 0.08f * static_cast<float>(i), 1, 0});
        r.step();
    }
    // The wall is 1 thick, so its front face ends at 5.5; a cube that it had passed through would
    // be left far behind, near 0.
    EXPECT_GT(cube.transform().position().x, 5.0f - 0.1f) << "pushed ahead of the wall";
    EXPECT_NEAR(wall.transform().position().x, 5.0f, 1e-4f) << "and not pushed back";
}

TEST(Rigidbody, MovesAndTeleportsWriteThroughToTheTransform) {
    te::SceneRunner r(kStep);
    auto& go = box(r.scene(), "b", {0, 0, 0}, Kind::Dynamic);
    rb(go).setUseGravity(false);
    rb(go).setVelocity({1, 0, 0});
    // A physics rotation move turns the body and keeps its velocity.
    const te::Quaternion q = te::Rotation::Euler(-90, 30, 0);
    rb(go).MoveRotation(q);
    r.step();
    EXPECT_LT(te::Rotation::Angle(go.transform().rotation(), q), 0.01f);
    expectNear(rb(go).velocity(), {1, 0, 0});
    // Setting the transform places the body there (as the game does to return a fallen cube).
    go.transform().setPosition({0, 5, 0});
    // The body was still moving at 1 unit/s, which over ten steps would carry it 0.2 away from the
    // place just set.
    rb(go).setVelocity({0, 0, 0});
    r.step(10);
    expectNear(go.transform().position(), {0, 5, 0});
    expectNear(rb(go).position(), {0, 5, 0});
    // MovePosition on a kinematic body lands there after the step.
    rb(go).setIsKinematic(true);
    rb(go).MovePosition({2, 5, 0});
    r.step();
    expectNear(go.transform().position(), {2, 5, 0});
}

TEST(Rigidbody, FrozenRotationAxesDoNotTurn) {
    te::SceneRunner r(kStep);
    auto& go = box(r.scene(), "b", {0, 0, 0}, Kind::Dynamic);
    rb(go).setUseGravity(false);
    rb(go).setConstraints(te::RigidbodyConstraints::FreezeRotationX |
                          te::RigidbodyConstraints::FreezeRotationZ);
    rb(go).setAngularVelocity({2, 2, 2});
    rb(go).AddForce({0, 0, 1}, te::ForceMode::VelocityChange);
    r.step(20);
    const Vector3 w = rb(go).angularVelocity();
    // Frozen axes must read exactly zero although 2 was set on them, while the free y axis may
    // lose a little of its 2.
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_GT(w.y, 1.5f);
}

TEST(Rigidbody, DragSlowsByItsRatePerSecond) {
    for (float drag : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(drag);
        te::SceneRunner r(kStep);
        auto& go = box(r.scene(), "b", {0, 0, 0}, Kind::Dynamic);
        rb(go).setUseGravity(false);
        rb(go).setDrag(drag);
        rb(go).setVelocity({10, 0, 0});
        r.step(50);
        // Each step multiplies the velocity by 1 - drag * step, so a drag of 0.5 leaves 10 *
        // 0.99^50 = 6.05 and a drag of 2 leaves 1.30. Exponential decay would give 6.07 and 1.35,
        // which the tolerance rejects.
        EXPECT_NEAR(rb(go).velocity().x, 10 * std::pow(1 - drag * kStep, 50.0f), 1e-2f);
    }
}

TEST(Rigidbody, AddedOrRemovedAfterItsColliderChangesTheColliderKind) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    auto& go = box(s, "b", {0, 5, 0}, Kind::Static);
    r.step(10);
    EXPECT_EQ(go.transform().position().y, 5.0f);
    auto& body = go.addComponent<te::Rigidbody>();
    r.step(10);
    EXPECT_LT(go.transform().position().y, 5.0f) << "now a falling body";
    // Only the component is destroyed; the object and its collider stay in the scene.
    s.destroy(body);
    r.step();
    // Read one step after the removal, so that movement within that step does not count.
    const float y = go.transform().position().y;
    r.step(10);
    EXPECT_EQ(go.transform().position().y, y) << "static again";
}

TEST(Rigidbody, CollidersOnChildObjectsFollowTheBodyWithoutPushingIt) {
    te::SceneRunner r(kStep);
    te::Scene& s = r.scene();
    auto& body = box(s, "body", {0, 0, 0}, Kind::Dynamic);
    rb(body).setUseGravity(false);
    te::GameObject& blade = s.createObject("blade", &body.transform());
    blade.transform().setLocalPosition({0.9f, 0, 0});  // overlaps the body's own box
    // The child gets a collider but no body of its own, so its box has to move as part of the
    // parent's body.
    blade.addComponent<te::BoxCollider>().setSize({0.5f, 2, 2});
    auto& ball = box(s, "ball", {4, 0, 0}, Kind::Dynamic, {0.5f, 0.5f, 0.5f});
    rb(ball).setUseGravity(false);
    rb(body).setVelocity({2, 0, 0});
    r.step(25);
    EXPECT_NEAR(rb(body).velocity().x, 2.0f, 1e-3f) << "not held back by its own child";
    // The body covers 2 * 0.5 = 1 unit, and the child's offset of 0.9 puts the blade at 1.9.
    EXPECT_NEAR(blade.transform().position().x, 1.9f, 0.05f);
    // The blade's front is 1.15 ahead of the body's centre and the ball's near side is at 3.75, so
    // they meet after about 1.3 s, within these 75 steps.
    r.step(75);
    EXPECT_GT(ball.transform().position().x, 4.3f) << "the child's box pushes what it meets";
}
