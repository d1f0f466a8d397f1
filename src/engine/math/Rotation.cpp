/*
 * Converts between Euler degrees, axis and angle, direction vectors and quaternions, and measures
 * and interpolates rotations. ToEuler undoes the qy * qx * qz order that Euler builds, so the two
 * must change together. RotateTowards turns its degree limit into a fraction of Angle and hands
 * that to Slerp.
 */
#include "engine/math/Rotation.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace te {

Quaternion Rotation::Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * Mathf::kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * Mathf::kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * Mathf::kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vector3 Rotation::ToEuler(const Quaternion& qIn) {
    // R = Ry * Rx * Rz; read x from m21 (row 1, col 2), then y and z.
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    const float m12 = m[2][1];              // row 1, col 2
    float x, y, z;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    x = std::asin(sx);
    // Near x = ±90 degrees both atan2 arguments shrink towards zero, and y and z turn about the
    // same axis.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vector3(wrap360(x * Mathf::kRad2Deg), wrap360(y * Mathf::kRad2Deg), wrap360(z * Mathf::kRad2Deg));
}

Quaternion Rotation::AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::kDeg2Rad, glm::normalize(axis));
}

float Rotation::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::fmin(d, 1.0f);
    return 2.0f * std::acos(d) * Mathf::kRad2Deg;
}

Quaternion Rotation::LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Identity();
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so the x axis stands in for up.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Rotation::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Rotation::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

}  // namespace te
