#pragma once
// The scooper's tuned values with their bounds: play.json's scooper section holds them, and the A/B
// variables of the same names override them. The scooper's component keeps its own construction
// values; the scene wiring copies these onto it.
#include <array>
#include <string_view>

#include "engine/data/DataRange.h"

namespace te {
class DataSection;
}

struct ScooperTuning {
    float moveSensitivity = 0.022f;     ///< world units per reference pixel of finger movement
    float turnSpeed = 15;               ///< heading interpolation rate, per second
    float force = 1;                    ///< push multiplier
    float forceLimit = 5;               ///< cap of the push strength
    float friction = 6;                 ///< rate per second at which the push follows its goal while touching
    float frictionNoTouch = 3;          ///< extra factor on that rate after release
    float minDragRequired = 0.04f;      ///< squared joystick length the target needs to move
    float boostMultiplierScale = 2.0f;  ///< scale of the scooper while the booster runs (the offer says it doubles)

    /// One value: its key in the file and among the A/B variables, and its bounds.
    struct Field {
        const char* name;
        float ScooperTuning::*value;
        te::NumberRange range;
    };
    /// Every value, in the order the file and the A/B test read them.
    static const std::array<Field, 8> kFields;

    /// The field of that name; null for a name that is none of them.
    static const Field* find(std::string_view name);
    /// Reads each value present in `s` within its bounds (errors go to the section's document).
    void read(te::DataSection& s);
};
