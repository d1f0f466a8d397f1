/*
 * Stateless scalar, angle and vector helpers. The angle functions build on each other: Repeat
 * wraps a difference, DeltaAngle turns it into the short way round, and LerpAngle and
 * MoveTowardsAngle add a part of that to the start angle.
 */
#include "engine/math/Mathf.h"

#include <cmath>

namespace te {

float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The result is not wrapped: 350 towards 10 by 15 gives 365.
    return MoveTowards(current, current + d, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    float m = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
    return std::fabs(b - a) < m;
}

// Halves go to the even neighbour, as the engines these rules come from do.
int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int Mathf::FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int Mathf::CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

Vector3 Mathf::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

}  // namespace te
