/*
 * Blends two colours channel by channel, alpha included; the clamped version limits t, then calls
 * the unclamped one.
 */
#include "engine/math/Color.h"

namespace te {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return LerpUnclamped(a, b, t);
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace te
