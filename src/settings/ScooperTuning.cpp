/*
 * Ties each scooper value to its name and bounds in one table, which both the lookup by name and
 * the reading of a section walk.
 */
#include "settings/ScooperTuning.h"

#include "engine/data/DataSection.h"

namespace tessera {

// A new value needs a member, a row here and a higher array size. The scale starts at 0.01, so a
// file cannot set it to zero.
const std::array<ScooperTuning::Field, 8> ScooperTuning::kFields{{
    {"moveSensitivity", &ScooperTuning::moveSensitivity, {0, 100}},
    {"turnSpeed", &ScooperTuning::turnSpeed, {0, 1000}},
    {"force", &ScooperTuning::force, {0, 1000}},
    {"forceLimit", &ScooperTuning::forceLimit, {0, 1000}},
    {"friction", &ScooperTuning::friction, {0, 1000}},
    {"frictionNoTouch", &ScooperTuning::frictionNoTouch, {0, 1000}},
    {"minDragRequired", &ScooperTuning::minDragRequired, {0, 1}},
    {"boostMultiplierScale", &ScooperTuning::boostMultiplierScale, {0.01, 100}},
}};

const ScooperTuning::Field* ScooperTuning::find(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

void ScooperTuning::read(te::DataSection& s) {
    for (const Field& f : kFields) s.number(f.name, this->*f.value, f.range);
}

}  // namespace tessera
