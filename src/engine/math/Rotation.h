#pragma once
#include "engine/math/Types.h"

namespace te {

/// Rotations in the engine's convention: Euler (x, y, z) in degrees is q = qy * qx * qz.
class Rotation {
public:
    /// Quaternion of Euler angles in degrees.
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    /// Euler angles in degrees, each in [0, 360), of a rotation.
    static Vector3 ToEuler(const Quaternion& q);
    /// Rotation by `degrees` around `axis`.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Rotation whose forward (+z) looks along `forward`, with `up` kept as close as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
    /// Rotates from towards to by at most maxDegrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    /// Spherical interpolation with t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
};

}  // namespace te
