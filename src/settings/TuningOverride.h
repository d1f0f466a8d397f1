#pragma once
// Writes a value that came from outside the build (the remote configuration, an A/B variable, their
// caches) into one tuning target, after the same bounds check the settings file passes: a value
// outside the field's bounds is logged with its source and the target keeps its value.
#include <cstdint>
#include <string_view>

#include "engine/data/DataRange.h"

namespace tessera {

class TuningOverride {
public:
    /// The bounds of the tuning field (or upgrades entry field) of that name; any finite 32-bit
    /// value for a name the record does not bound.
    static te::NumberRange rangeOf(std::string_view field);
    /// target := value unless it lies outside `range` (or is not finite). Returns whether written.
    static bool writeFloat(float& target, double value, te::NumberRange range, std::string_view source,
                           std::string_view key);
    /// target := value unless it lies outside `range` (or outside int). Returns whether written.
    static bool writeInt(int& target, int64_t value, te::NumberRange range, std::string_view source,
                         std::string_view key);
};

}  // namespace tessera
