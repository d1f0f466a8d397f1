/*
 * Turns a fraction of time into a fraction of the value change with one closed formula per curve,
 * keeping no state. evaluate() settles both ends first, so the formulas see only t strictly
 * between 0 and 1 and need not hit 0 and 1 exactly. The power and bounce curves derive their other
 * forms from one base function by mirroring and halving; the rest are written out.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace te {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted and raised so that neighbours meet at 1. The
// first ends at t = 1 / d with n / (d * d) = 1; the second has its low point of 0.75 at 1.5 / d
// and is back at 1 at 2 / d.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inPow(float t, int p) {
    float r = t;
    for (int i = 1; i < p; ++i) r *= t;
    return r;
}
// The In curve turned half round: p = 2 and t = 0.25 give 1 - 0.75 * 0.75 = 0.4375.
float outPow(float t, int p) {
    return 1 - inPow(1 - t, p);
}
// Two half-size curves that meet at 0.5: with p = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float inOutPow(float t, int p) {
    return t < 0.5f ? inPow(2 * t, p) / 2 : 1 - inPow(2 - 2 * t, p) / 2;
}

}  // namespace

float Easing::evaluate(Ease e, float t) {
    // Every comparison with NaN is false, so the negated test catches it where t <= 0 would let it
    // through.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return inPow(t, 2);
        case Ease::OutQuad:
            return outPow(t, 2);
        case Ease::InOutQuad:
            return inOutPow(t, 2);
        case Ease::InCubic:
            return inPow(t, 3);
        case Ease::OutCubic:
            return outPow(t, 3);
        case Ease::InOutCubic:
            return inOutPow(t, 3);
        case Ease::InQuart:
            return inPow(t, 4);
        case Ease::OutQuart:
            return outPow(t, 4);
        case Ease::InOutQuart:
            return inOutPow(t, 4);
        case Ease::InQuint:
            return inPow(t, 5);
        case Ease::OutQuint:
            return outPow(t, 5);
        case Ease::InOutQuint:
            return inOutPow(t, 5);
        case Ease::InExpo:
            // Near t = 0 this is about 0.001 (2 to the power -10), not 0; the early return
            // supplies the exact start.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Dips below 0 before it rises: t = 0.5 gives about 0.338 - 0.425 = -0.088. OutBack
            // mirrors this to 1.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOut;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
            const float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic:
            // A sine with a period of 0.3 in t under a growing envelope. The shift of 10.75 puts
            // the sine at -1 when t = 1, so the curve arrives at 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * kPi / 4.5f;
            // At t = 0.5 the sine is -1 and the power is 1, so this half ends at 0.5, where the
            // next one starts.
            if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
            return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then eases like Linear.
    return t;
}

}  // namespace te
