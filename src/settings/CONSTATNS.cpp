/*
 * Describes each scalar tuning field in one table: its name, a pointer to the member, its bounds,
 * whether the settings file carries it and what may override it. Lookups by name scan that table,
 * and rangeOf goes on to a second one for the fields of the list entries. A new scalar member
 * needs a row here, in declaration order, before fields, findField and rangeOf can see it. Unlock
 * types are converted to and from their names by position in a third table.
 */
#include "settings/CONSTATNS.h"

#include <array>

namespace tessera {

namespace {

using C = CONSTATNS;
using T = C::FieldType;

// The overloads take the field type from the member pointer, so a row cannot state one type and
// point at another. Only the matching pointer is set; the other two stay null.
constexpr C::Field F(const char* n, float C::*p, te::NumberRange r, bool file = true, const char* ov = "RC") {
    return {n, T::Float, p, nullptr, nullptr, file, ov, r};
}
constexpr C::Field F(const char* n, int C::*p, te::NumberRange r, bool file = true, const char* ov = "RC") {
    return {n, T::Int, nullptr, p, nullptr, file, ov, r};
}
// A Bool row has no range argument, so the file flag comes straight after the pointer.
constexpr C::Field F(const char* n, bool C::*p, bool file = true, const char* ov = "RC") {
    return {n, T::Bool, nullptr, nullptr, p, file, ov, {}};
}

constexpr bool kNoFile = false;
// Switches are read as "non-zero means on"; any modest whole number is a switch.
constexpr te::NumberRange kSwitch{-1e6, 1e6};
// Counts of levels, holes or videos: compared with the game's own counters and subtracted from them,
// which stays far from the int limits within these bounds.
constexpr te::NumberRange kCount{0, 1e9};

// The bounds are generous: every shipped value and any value a maker might try stays legal, while
// values that break arithmetic (INT_MIN, infinities, NaN) or make no sense (negative prices) are refused.
const std::array kFields{
    F("FUEL_BASE", &C::FUEL_BASE, {0, 1e9}),
    F("FUEL_MULTIPLIER", &C::FUEL_MULTIPLIER, {0, 1e6}),
    F("FUEL_POWER_FACTOR", &C::FUEL_POWER_FACTOR, {0, 10}),
    F("FUEL_DECREASE_FACTOR", &C::FUEL_DECREASE_FACTOR, {0, 1e6}),
    F("FUEL_CONSUME_FACTOR", &C::FUEL_CONSUME_FACTOR, {0, 1e6}, true, ""),
    F("local_fuel_Capacity", &C::local_fuel_Capacity, {0, 1e9}, kNoFile, ""),
    F("SPEED_BASE", &C::SPEED_BASE, {0, 1e6}),
    F("SPEED_MULTIPLIER", &C::SPEED_MULTIPLIER, {0, 1e6}),
    F("SPEED_POWER_FACTOR", &C::SPEED_POWER_FACTOR, {0, 10}),
    F("local_speed_factor", &C::local_speed_factor, {0, 1e6}, kNoFile, ""),
    F("COIN_BASE", &C::COIN_BASE, {0, 1e9}),
    F("COIN_MULTIPLIER", &C::COIN_MULTIPLIER, {0, 1e6}),
    F("COIN_POWER_FACTOR", &C::COIN_POWER_FACTOR, {0, 10}),
    F("local_coin_factor", &C::local_coin_factor, {0, 1e6}, kNoFile, ""),
    F("OFFLINE_BASE", &C::OFFLINE_BASE, {0, 1e9}, true, ""),
    F("OFFLINE_MULTIPLIER", &C::OFFLINE_MULTIPLIER, {0, 1e6}, true, ""),
    F("OFFLINE_POWER_FACTOR", &C::OFFLINE_POWER_FACTOR, {0, 10}, true, ""),
    F("local_offline_factor", &C::local_offline_factor, {0, 1e6}, kNoFile, ""),
    F("HIT_FEEDBACK", &C::HIT_FEEDBACK, {-1000, 1000}),
    F("RELOAD_BUTTON_STATUS", &C::RELOAD_BUTTON_STATUS, kSwitch),
    F("BORDER_ALPHA", &C::BORDER_ALPHA, {0, 1000}),
    F("CLOUD_ALPHA", &C::CLOUD_ALPHA, {0, 1000}),
    F("CLOUD_VIBRANCE", &C::CLOUD_VIBRANCE, {0, 1000}),
    F("SWIPE_SPEED", &C::SWIPE_SPEED, {0, 1e6}),
    F("SWIPE_SENSITIVITY", &C::SWIPE_SENSITIVITY, {0, 1e6}),
    F("MAX_CAMERA_FOV", &C::MAX_CAMERA_FOV, {1, 179}),
    F("CONTINUE_PERCENTAGE", &C::CONTINUE_PERCENTAGE, {0, 100}),
    F("CONTINUE_FREQUENCY", &C::CONTINUE_FREQUENCY, kCount),
    F("MIN_CUBE_MAGNETISM", &C::MIN_CUBE_MAGNETISM, kCount),
    F("BONUS_SCALE", &C::BONUS_SCALE, {0, 100}, true, ""),
    F("COIN_BEIZER_ENABLED", &C::COIN_BEIZER_ENABLED, true, ""),
    F("ANDROID_RESOLUTION_FACTOR", &C::ANDROID_RESOLUTION_FACTOR, {0.01, 100}),
    F("IOS_RESOLUTION_FACTOR", &C::IOS_RESOLUTION_FACTOR, {0.01, 100}),
    F("TIMESTEP", &C::TIMESTEP, {0.0001, 1}),
    F("TIMESCALE", &C::TIMESCALE, {0, 100}),
    F("BANNER_ENABLED", &C::BANNER_ENABLED, kSwitch),
    F("CROSSPROMO_V2_ENABLED", &C::CROSSPROMO_V2_ENABLED, kSwitch),
    F("BOOST_POPUP_ENABLED", &C::BOOST_POPUP_ENABLED, kSwitch),
    F("GDPR_ENABLED", &C::GDPR_ENABLED, kSwitch),
    F("FREQUENCY_TYPE", &C::FREQUENCY_TYPE, {0, 100}),
    F("FREQUENCY_NUMBER", &C::FREQUENCY_NUMBER, kCount),
    F("FREQUENCY_DURATION", &C::FREQUENCY_DURATION, {0, 1e9}, true, "interstitial_delay"),
    F("MIN_LEVEL_FOR_AD", &C::MIN_LEVEL_FOR_AD, kCount, true, "min_level_to_show_ad"),
    F("TEST_STATUS", &C::TEST_STATUS, kSwitch),
    F("TEST_STATUS_UPGRADE", &C::TEST_STATUS_UPGRADE, kSwitch),
    F("FEEDBACK_BUTTON_STATUS", &C::FEEDBACK_BUTTON_STATUS, kSwitch, true, ""),

};

// Fields of the upgrades and characters entries.
struct EntryRange {
    const char* name;
    te::NumberRange range;
};
// Fields of both entry types share one flat list, so a name has one range wherever it occurs.
// rangeOf searches kFields first, so a numeric field of the same name there would hide the row
// here.
const std::array kEntryRanges{
    EntryRange{"ITEM_ID", {0, 1e6}},
    EntryRange{"STARTING_COST", {0, 1e15}},
    EntryRange{"PRICE_MULTIPLIER", {0, 1e6}},
    EntryRange{"PRICE_POWER_FACTOR", {0, 10}},
    EntryRange{"ID", {0, 1e6}},
    EntryRange{"VIDEO_R", {0, 1e6}},
    EntryRange{"COIN_R", {0, 1e15}},
};

// Indexed by the numeric value of UNLOCKTYPE, so the order here has to match the enum's.
constexpr std::array<const char*, 6> kUnlockNames{"COINS", "VIDEOS",    "SOCIAL",
                                                  "FREE",  "RETENTION", "DELETED"};

}  // namespace

std::span<const CONSTATNS::Field> CONSTATNS::fields() {
    return kFields;
}

// The result points into the static table, so callers do not own it. Names are compared exactly,
// including case.
const CONSTATNS::Field* CONSTATNS::findField(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

const te::NumberRange* CONSTATNS::rangeOf(std::string_view name) {
    // A Bool field has no bounds, so its name falls through and ends as nullptr:
    // COIN_BEIZER_ENABLED gives none, while MIN_LEVEL_FOR_AD gives 0 to 1e9.
    if (const Field* f = findField(name); f && f->type != FieldType::Bool) return &f->range;
    for (const EntryRange& e : kEntryRanges)
        if (name == e.name) return &e.range;
    return nullptr;
}

te::IntegerRange CONSTATNS::integerRange(const te::NumberRange& r) {
    // The casts cut fractions toward zero, so a lower bound of 0.01 would become 0. The largest
    // bound in the tables, 1e15, still fits a long long.
    return {static_cast<long long>(r.min), static_cast<long long>(r.max)};
}

const char* toString(UNLOCKTYPE t) {
    // As an unsigned index, a negative value becomes a huge one, so a single comparison covers
    // both ends: 5 gives "DELETED", 6 gives "?".
    const auto i = static_cast<size_t>(t);
    return i < kUnlockNames.size() ? kUnlockNames[i] : "?";
}

// The position of the match is the enum value, which makes this the reverse of toString. "coins"
// in lower case gives no value.
std::optional<UNLOCKTYPE> parseUnlockType(std::string_view name) {
    for (size_t i = 0; i < kUnlockNames.size(); ++i)
        if (name == kUnlockNames[i]) return static_cast<UNLOCKTYPE>(i);
    return std::nullopt;
}

}  // namespace tessera
