/*
 * Checks the scalar, angle and vector helpers of Mathf against worked values, mainly at the points
 * where they wrap, clamp, stop at a target or round.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using te::Mathf;

TEST(Mathf, AngleHelpers) {
    struct Case {
        float a, b, delta;
    };
    // The delta is the shorter signed turn: 181 becomes -179, while exactly 180 stays positive.
    // Whole turns drop out, so -720 to 30 is 30.
    const Case cases[] = {{0, 90, 90},    {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                          {0, 181, -179}, {-720, 30, 30}, {45, 45, 0},    {170, -170, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4);
    }
    // The result is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4);
}

TEST(Mathf, LerpClampsMoveTowardsStopsRepeatWraps) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 4), 6);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    // A negative input wraps upwards, where fmod would give -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends give 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
    // The distance is 5, so a step of 2.5 goes halfway.
    te::Vector3 v = Mathf::MoveTowards(te::Vector3(0, 0, 0), te::Vector3(3, 4, 0), 2.5f);
    EXPECT_NEAR(v.x, 1.5f, 1e-5);
    EXPECT_NEAR(v.y, 2.0f, 1e-5);
}

TEST(Mathf, RoundToIntHalvesToEven) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}
