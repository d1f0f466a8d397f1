#pragma once
// Inclusive bounds for numbers read from data files.
#include <climits>
#include <cstddef>
#include <limits>
#include <string>

namespace te {

/// Inclusive bounds of a decimal number. A value outside them, NaN included, is refused; the
/// default bounds are those of a 32-bit float, so a value that would read as infinity is refused too.
struct NumberRange {
    double min = -static_cast<double>(std::numeric_limits<float>::max());
    double max = static_cast<double>(std::numeric_limits<float>::max());
    /// True when `v` lies within the bounds (never for NaN).
    constexpr bool contains(double v) const { return v >= min && v <= max; }
    /// True for the default bounds (any finite float).
    constexpr bool isAnyFloat() const { return *this == NumberRange{}; }
    friend constexpr bool operator==(const NumberRange&, const NumberRange&) = default;
};

/// Inclusive bounds of a whole number; the default bounds are those of a 32-bit int.
struct IntegerRange {
    long long min = INT_MIN;
    long long max = INT_MAX;
    /// True when `v` lies within the bounds.
    constexpr bool contains(long long v) const { return v >= min && v <= max; }
};

/// Bounds of a list's length: any length unless told.
struct SizeRange {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

/// What a value within `r` is, for messages: "a number from 0 to 1" (or "a number within the 32-bit
/// float range" for the default bounds).
std::string describe(const NumberRange& r);
/// "a whole number from 0 to 10".
std::string describe(const IntegerRange& r);

}  // namespace te
