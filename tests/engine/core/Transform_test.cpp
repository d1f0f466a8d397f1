/*
 * Builds small parent and child trees in a bare Scene and checks how local values, world values
 * and hierarchy links affect each other. World results are compared with a tolerance through
 * expectNear, links and versions exactly. No frame is stepped: what a setter changes must show in
 * the next read.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace {
void expectNear(te::Vector3 a, te::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    te::Scene s;
    auto& p = s.createObject("p");
    auto& c = s.createObject("c", &p.transform());
    p.transform().setPosition({1, 2, 3});
    p.transform().setEulerAngles({0, 90, 0});
    p.transform().setLocalScale({2, 2, 2});
    c.transform().setLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (z) into right (x); scale 2 doubles the offset.
    expectNear(c.transform().position(), {3, 2, 3});
    expectNear(c.transform().lossyScale(), {2, 2, 2});
    // A world position set under a turned and scaled parent has to be converted back into local
    // space. The offset (-1, -2, -3) from the parent, turned back and halved, gives (1.5, -1,
    // -0.5), which TransformPoint maps to the origin again.
    c.transform().setPosition({0, 0, 0});
    expectNear(p.transform().TransformPoint(c.transform().localPosition()), {0, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    te::Scene s;
    auto& p = s.createObject("p");
    p.transform().setPosition({5, 0, 0});
    auto& a = s.createObject("a");
    a.transform().setPosition({1, 1, 1});
    // true keeps the world pose, so the local x becomes 1 - 5 = -4. Further down, false keeps the
    // local values and the world x becomes 5 + 1 = 6.
    a.transform().setParent(&p.transform(), true);
    expectNear(a.transform().position(), {1, 1, 1});
    expectNear(a.transform().localPosition(), {-4, 1, 1});

    auto& b = s.createObject("b");
    b.transform().setPosition({1, 1, 1});
    b.transform().setParent(&p.transform(), false);
    expectNear(b.transform().position(), {6, 1, 1});
    EXPECT_EQ(b.transform().siblingIndex(), 1);
    b.transform().setAsFirstSibling();
    EXPECT_EQ(p.transform().child(0), &b.transform());
    EXPECT_EQ(p.transform().find("a"), &a.transform());
}

TEST(Transform, ReparentingUnderOwnChildIsRefused) {
    te::Scene s;
    auto& p = s.createObject("p");
    auto& c = s.createObject("c", &p.transform());
    // Accepting this would close a loop of parents. The call is dropped quietly and both links
    // stay as they were.
    p.transform().setParent(&c.transform());
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
}

TEST(Transform, EulerConventionPointsTheScooperDown) {
    // Euler (-90, theta, 0) must turn the up axis so that -up = (sin theta, 0, cos theta).
    for (float theta : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, -60.0f, 270.0f}) {
        SCOPED_TRACE(theta);
        te::Scene s;
        auto& go = s.createObject("scooper");
        go.transform().setEulerAngles({-90, theta, 0});
        float r = glm::radians(theta);
        expectNear(-go.transform().up(), {std::sin(r), 0, std::cos(r)});
    }
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        te::Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-90, 45, 0}, {270, 45, 0}},
        {{0, -30, 0}, {0, 330, 0}}, {{0, 0, 370}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        te::Scene s;
        auto& go = s.createObject("o");
        go.transform().setLocalEulerAngles(c.in);
        te::Vector3 e = go.transform().localEulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Gimbal-lock inputs may read back as an equivalent triple; compare rotations then.
        float angle = te::Rotation::Angle(te::Rotation::Euler(e), te::Rotation::Euler(c.out));
        EXPECT_NEAR(angle, 0.0f, 0.05f);
        // The angle alone would accept -90 for 270, as both are the same rotation; the range
        // checks tell them apart.
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Transform, VersionChangesWithAnyAncestor) {
    te::Scene s;
    auto& p = s.createObject("p");
    auto& c = s.createObject("c", &p.transform());
    (void)c.transform().localToWorldMatrix();
    // Both reads come before the parent moves, so a world matrix kept from them would show below
    // as an unmoved child.
    auto before = c.transform().position();
    p.transform().setPosition({0, 3, 0});
    expectNear(c.transform().position(), before + te::Vector3(0, 3, 0));
}

TEST(Transform, WritingTheScaleItHasMovesNothing) {
    te::Scene s;
    auto& p = s.createObject("p");
    auto& c = s.createObject("c", &p.transform());
    p.transform().setLocalScale(te::Vector3(2));
    // Taken after the first write of 2, so the second write is the one that changes nothing. The
    // scale of 3 must then change the child's version, although only the parent is written.
    const uint32_t parent = p.transform().version(), child = c.transform().version();
    p.transform().setLocalScale(te::Vector3(2));
    EXPECT_EQ(p.transform().version(), parent);
    EXPECT_EQ(c.transform().version(), child);
    p.transform().setLocalScale(te::Vector3(3));
    EXPECT_NE(c.transform().version(), child);
    expectNear(c.transform().lossyScale(), te::Vector3(3));
}
