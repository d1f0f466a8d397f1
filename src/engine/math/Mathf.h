#pragma once
#include "engine/math/Types.h"

namespace te {

/// Scalar and angle helpers with their usual game-engine meaning. Angles are in degrees.
class Mathf {
public:
    static constexpr float kPi = 3.14159265358979f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;

    /// Clamps v to [lo, hi].
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    /// Clamps v to [0, 1].
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// a + (b - a) * t with t unclamped.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float v);
    /// t wrapped into [0, length).
    static float Repeat(float t, float length);
    /// t bounced between 0 and length.
    static float PingPong(float t, float length);
    /// Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// Interpolates angles the short way round; t clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);
    /// Moves current towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    /// Like MoveTowards, for angles (the short way round).
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Equality within a small relative tolerance.
    static bool Approximately(float a, float b);
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static int RoundToInt(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);

    /// Vector versions.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
};

}  // namespace te
