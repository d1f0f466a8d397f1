/*
 * A small colour value type whose operators and constants build a new Color from raw channels.
 * Nothing here clamps a channel, so sums and products can leave 0 to 1.
 */
#pragma once
#include <cstdint>

namespace te {

/// Linear RGBA colour with float channels from 0 to 1.
struct Color {
    // Alpha starts at 1, so a default Color is opaque black, not clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Colour of 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    static constexpr Color white() { return Color(1, 1, 1, 1); }
    static constexpr Color black() { return Color(0, 0, 0, 1); }
    static constexpr Color clear() { return Color(0, 0, 0, 0); }
    static constexpr Color red() { return Color(1, 0, 0, 1); }
    static constexpr Color green() { return Color(0, 1, 0, 1); }
    static constexpr Color blue() { return Color(0, 0, 1, 1); }
    static constexpr Color yellow() { return Color(1, 0.92156863f, 0.015686275f, 1); }
    static constexpr Color gray() { return Color(0.5f, 0.5f, 0.5f, 1); }

    /// Channel-wise interpolation with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Compares the floats exactly, so colours that differ only by rounding are unequal.
    friend bool operator==(const Color&, const Color&) = default;
    // Scales alpha too: white() * 0.5f is half transparent, not an opaque grey.
    Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
    Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
};

}  // namespace te
