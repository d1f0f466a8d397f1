/*
 * Guards tuning values that arrive at run time: each write checks the value against the given
 * range, and on refusal logs a warning, leaves the target alone and returns false.
 */
#include "settings/TuningOverride.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "settings/CONSTATNS.h"

namespace tessera {

te::NumberRange TuningOverride::rangeOf(std::string_view field) {
    // The same table the settings file is checked against.
    const te::NumberRange* r = CONSTATNS::rangeOf(field);
    return r ? *r : te::NumberRange{};
}

bool TuningOverride::writeFloat(float& target, double value, te::NumberRange range, std::string_view source,
                                std::string_view key) {
    // The check is made on the double, before narrowing. The finite test stands apart from the
    // range, so NaN and infinity are refused whatever the bounds are.
    if (!std::isfinite(value) || !range.contains(value)) {
        te::Log::warning("{}: {} = {} is outside {} .. {}; it keeps {}", source, key, value, range.min, range.max,
                         target);
        return false;
    }
    target = static_cast<float>(value);
    return true;
}

bool TuningOverride::writeInt(int& target, int64_t value, te::NumberRange range, std::string_view source,
                              std::string_view key) {
    // Narrows the range to what an int can hold, so the cast below cannot overflow. With an upper
    // bound of 1e12, hi becomes 2147483647 and 3000000000 is refused.
    const double lo = std::fmax(range.min, static_cast<double>(INT_MIN));
    const double hi = std::fmin(range.max, static_cast<double>(INT_MAX));
    if (static_cast<double>(value) < lo || static_cast<double>(value) > hi) {
        te::Log::warning("{}: {} = {} is outside {} .. {}; it keeps {}", source, key, value, lo, hi, target);
        return false;
    }
    target = static_cast<int>(value);
    return true;
}

}  // namespace tessera
