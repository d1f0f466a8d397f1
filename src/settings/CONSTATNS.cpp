#include "settings/CONSTATNS.h"

#include <array>

namespace {

using C = CONSTATNS;
using T = C::FieldType;

constexpr C::Field F(const char* n, float C::*p, bool file = true, const char* ov = "RC") {
    return {n, T::Float, p, nullptr, nullptr, file, ov};
}
constexpr C::Field F(const char* n, int C::*p, bool file = true, const char* ov = "RC") {
    return {n, T::Int, nullptr, p, nullptr, file, ov};
}
constexpr C::Field F(const char* n, bool C::*p, bool file = true, const char* ov = "RC") {
    return {n, T::Bool, nullptr, nullptr, p, file, ov};
}

constexpr bool kNoFile = false;

const std::array kFields{
    F("FUEL_BASE", &C::FUEL_BASE),
    F("FUEL_MULTIPLIER", &C::FUEL_MULTIPLIER),
    F("FUEL_POWER_FACTOR", &C::FUEL_POWER_FACTOR),
    F("FUEL_DECREASE_FACTOR", &C::FUEL_DECREASE_FACTOR),
    F("FUEL_CONSUME_FACTOR", &C::FUEL_CONSUME_FACTOR, true, ""),
    F("local_fuel_Capacity", &C::local_fuel_Capacity, kNoFile, ""),
    F("SPEED_BASE", &C::SPEED_BASE),
    F("SPEED_MULTIPLIER", &C::SPEED_MULTIPLIER),
    F("SPEED_POWER_FACTOR", &C::SPEED_POWER_FACTOR),
    F("local_speed_factor", &C::local_speed_factor, kNoFile, ""),
    F("COIN_BASE", &C::COIN_BASE),
    F("COIN_MULTIPLIER", &C::COIN_MULTIPLIER),
    F("COIN_POWER_FACTOR", &C::COIN_POWER_FACTOR),
    F("local_coin_factor", &C::local_coin_factor, kNoFile, ""),
    F("OFFLINE_BASE", &C::OFFLINE_BASE, true, ""),
    F("OFFLINE_MULTIPLIER", &C::OFFLINE_MULTIPLIER, true, ""),
    F("OFFLINE_POWER_FACTOR", &C::OFFLINE_POWER_FACTOR, true, ""),
    F("local_offline_factor", &C::local_offline_factor, kNoFile, ""),
    F("HIT_FEEDBACK", &C::HIT_FEEDBACK),
    F("RELOAD_BUTTON_STATUS", &C::RELOAD_BUTTON_STATUS),
    F("BORDER_ALPHA", &C::BORDER_ALPHA),
    F("CLOUD_ALPHA", &C::CLOUD_ALPHA),
    F("CLOUD_VIBRANCE", &C::CLOUD_VIBRANCE),
    F("SWIPE_SPEED", &C::SWIPE_SPEED),
    F("SWIPE_SENSITIVITY", &C::SWIPE_SENSITIVITY),
    F("MAX_CAMERA_FOV", &C::MAX_CAMERA_FOV),
    F("CONTINUE_PERCENTAGE", &C::CONTINUE_PERCENTAGE),
    F("CONTINUE_FREQUENCY", &C::CONTINUE_FREQUENCY),
    F("MIN_CUBE_MAGNETISM", &C::MIN_CUBE_MAGNETISM),
    F("BONUS_SCALE", &C::BONUS_SCALE, true, ""),
    F("COIN_BEIZER_ENABLED", &C::COIN_BEIZER_ENABLED, true, ""),
    F("ANDROID_RESOLUTION_FACTOR", &C::ANDROID_RESOLUTION_FACTOR),
    F("IOS_RESOLUTION_FACTOR", &C::IOS_RESOLUTION_FACTOR),
    F("TIMESTEP", &C::TIMESTEP),
    F("TIMESCALE", &C::TIMESCALE),
    F("BANNER_ENABLED", &C::BANNER_ENABLED),
    F("CROSSPROMO_V2_ENABLED", &C::CROSSPROMO_V2_ENABLED),
    F("BOOST_POPUP_ENABLED", &C::BOOST_POPUP_ENABLED),
    F("GDPR_ENABLED", &C::GDPR_ENABLED),
    F("FREQUENCY_TYPE", &C::FREQUENCY_TYPE),
    F("FREQUENCY_NUMBER", &C::FREQUENCY_NUMBER),
    F("FREQUENCY_DURATION", &C::FREQUENCY_DURATION, true, "interstitial_delay"),
    F("MIN_LEVEL_FOR_AD", &C::MIN_LEVEL_FOR_AD, true, "min_level_to_show_ad"),
    F("TEST_STATUS", &C::TEST_STATUS),
    F("TEST_STATUS_UPGRADE", &C::TEST_STATUS_UPGRADE),
    F("FEEDBACK_BUTTON_STATUS", &C::FEEDBACK_BUTTON_STATUS, true, ""),
};

constexpr std::array<const char*, 6> kUnlockNames{"COINS", "VIDEOS",    "SOCIAL",
                                                  "FREE",  "RETENTION", "DELETED"};

}  // namespace

std::span<const CONSTATNS::Field> CONSTATNS::fields() {
    return kFields;
}

const CONSTATNS::Field* CONSTATNS::findField(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

const char* toString(UNLOCKTYPE t) {
    const auto i = static_cast<size_t>(t);
    return i < kUnlockNames.size() ? kUnlockNames[i] : "?";
}

std::optional<UNLOCKTYPE> parseUnlockType(std::string_view name) {
    for (size_t i = 0; i < kUnlockNames.size(); ++i)
        if (name == kUnlockNames[i]) return static_cast<UNLOCKTYPE>(i);
    return std::nullopt;
}
