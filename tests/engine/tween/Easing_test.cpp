/*
 * Checks the easing curves as plain functions, with no scene or clock. One test sweeps the Ease
 * enum for what the curves share: fixed ends, clamped input and no jumps. The other compares a few
 * curves with known values and pins the default ease.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace te {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    // The sweep relies on InOutBounce being the last entry and on numbers without gaps; an ease
    // added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Easing::evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Easing::evaluate(e, 1), 1, 1e-6);
        EXPECT_EQ(Easing::evaluate(e, -2), 0);
        EXPECT_EQ(Easing::evaluate(e, 3), 1);
        // Continuous: no jump between close samples anywhere.
        float prev = 0;
        for (int k = 1; k <= 1000; ++k) {
            const float v = Easing::evaluate(e, k / 1000.0f);
            EXPECT_LT(std::fabs(v - prev), 0.05f) << "at " << k / 1000.0f;
            prev = v;
        }
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease e;
        float t, expect;
    };
    // For example, InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InSine at 0.5 is 1 - cos(45°) =
    // 0.29289322.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutQuint, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.e));
        EXPECT_NEAR(Easing::evaluate(c.e, c.t), c.expect, 1e-5);
    }
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
    EXPECT_LT(Easing::evaluate(Ease::InBack, 0.2f), 0);  // overshoots backwards first
    EXPECT_GT(Easing::evaluate(Ease::OutBack, 0.8f), 1);
}

}  // namespace
}  // namespace te
