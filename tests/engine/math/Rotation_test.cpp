/*
 * Checks the order in which Euler angles combine, their way back from a quaternion, the step limit
 * of RotateTowards and the direction of LookRotation. Quaternions are compared by the angle
 * between them, because q and -q are the same rotation.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

using te::Quaternion;
using te::Rotation;
using te::Vector3;

TEST(Rotation, EulerIsYawThenPitchThenRoll) {
    // q = qy * qx * qz: roll applies first, yaw last.
    Quaternion q = Rotation::Euler(30, 60, 45);
    Quaternion expected = Rotation::AngleAxis(60, {0, 1, 0}) * Rotation::AngleAxis(30, {1, 0, 0}) *
                          Rotation::AngleAxis(45, {0, 0, 1});
    EXPECT_NEAR(Rotation::Angle(q, expected), 0, 1e-3);
    Vector3 back = Rotation::ToEuler(q);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 60, 1e-3);
    EXPECT_NEAR(back.z, 45, 1e-3);
}

TEST(Rotation, RotateTowardsLimitsTheStep) {
    Quaternion a = Rotation::Identity();
    Quaternion b = Rotation::Euler(0, 90, 0);
    EXPECT_NEAR(Rotation::Angle(a, Rotation::RotateTowards(a, b, 30)), 30, 1e-3);
    // A step of 200 exceeds the 90 degrees between them and must stop at b.
    EXPECT_NEAR(Rotation::Angle(b, Rotation::RotateTowards(a, b, 200)), 0, 1e-3);
    Quaternion look = Rotation::LookRotation({1, 0, 0});
    Vector3 f = look * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
}
