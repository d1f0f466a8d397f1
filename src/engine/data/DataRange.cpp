/*
 * Words the accepted bounds for the readers' error messages, so the text follows the same range
 * that the check used.
 */
#include "engine/data/DataRange.h"

#include <fmt/format.h>

namespace te {

std::string describe(const NumberRange& r) {
    if (r.isAnyFloat()) return "a number within the 32-bit float range";
    return fmt::format("a number from {} to {}", r.min, r.max);
}

std::string describe(const IntegerRange& r) {
    return fmt::format("a whole number from {} to {}", r.min, r.max);
}

}  // namespace te
