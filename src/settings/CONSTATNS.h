#pragma once
// The tuning record: every gameplay and service number the makers tune without a new build.
// Field order is the element order of the settings file; fields() describes each field for the
// file reader and writer, the settings commands and the remote overrides, with the bounds of its
// value: the one table that every source of tuning values (the settings file, the scene data, remote
// values) is checked against, so that no source can hand the game a value its arithmetic cannot take.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataRange.h"
#include "settings/UNLOCKTYPE.h"

namespace tessera {

struct CONSTATNS {
    /// One upgrade's price curve; entries 0 offline, 1 coin, 2 fuel, 3 speed.
    struct UPGRADES {
        int ITEM_ID = 0;
        std::string Name;  // never in the file
        float STARTING_COST = 0;
        float PRICE_MULTIPLIER = 0;
        float PRICE_POWER_FACTOR = 0;
        bool operator==(const UPGRADES&) const = default;
    };
    /// One collection item's unlock rule; entry i belongs to item i of the vehicle collection.
    struct CHARACTERS {
        int ID = 0;
        UNLOCKTYPE TYPE = UNLOCKTYPE::COINS;
        int VIDEO_R = 0;
        float COIN_R = 0;
        bool operator==(const CHARACTERS&) const = default;
    };

    // Level and fuel numbers
    float FUEL_BASE = 100;
    float FUEL_MULTIPLIER = 1;
    float FUEL_POWER_FACTOR = 1.3f;
    float FUEL_DECREASE_FACTOR = 1;
    float FUEL_CONSUME_FACTOR = 1;
    float local_fuel_Capacity = 1;
    // Speed numbers
    float SPEED_BASE = 1;
    float SPEED_MULTIPLIER = 1;
    float SPEED_POWER_FACTOR = 1;
    float local_speed_factor = 1;
    // Coin numbers
    float COIN_BASE = 1;
    float COIN_MULTIPLIER = 1;
    float COIN_POWER_FACTOR = 1;
    float local_coin_factor = 1;
    // Offline numbers
    float OFFLINE_BASE = 10;
    float OFFLINE_MULTIPLIER = 1;
    float OFFLINE_POWER_FACTOR = 1;
    float local_offline_factor = 1;
    // Game numbers
    int HIT_FEEDBACK = 0;
    int RELOAD_BUTTON_STATUS = 0;
    float BORDER_ALPHA = 1;
    float CLOUD_ALPHA = 25;
    float CLOUD_VIBRANCE = 2;
    float SWIPE_SPEED = 30;
    float SWIPE_SENSITIVITY = 60;
    float MAX_CAMERA_FOV = 75;
    float CONTINUE_PERCENTAGE = 0.4f;
    int CONTINUE_FREQUENCY = 1;
    int MIN_CUBE_MAGNETISM = 5;
    float BONUS_SCALE = 1.4f;
    bool COIN_BEIZER_ENABLED = true;
    // Graphics settings
    float ANDROID_RESOLUTION_FACTOR = 1;
    float IOS_RESOLUTION_FACTOR = 1;
    // Physics settings
    float TIMESTEP = 0.011f;
    float TIMESCALE = 1.1f;
    // Advertising numbers
    int BANNER_ENABLED = 0;
    int CROSSPROMO_V2_ENABLED = 0;
    int BOOST_POPUP_ENABLED = 0;
    int GDPR_ENABLED = 0;
    int FREQUENCY_TYPE = 0;
    int FREQUENCY_NUMBER = 2;
    float FREQUENCY_DURATION = 60;
    int MIN_LEVEL_FOR_AD = 5;
    int TEST_STATUS = 0;
    int TEST_STATUS_UPGRADE = 0;
    // UI settings and lists
    int FEEDBACK_BUTTON_STATUS = 0;
    std::optional<std::vector<UPGRADES>> upgrades;      // empty until a file or the scene gives one
    std::optional<std::vector<CHARACTERS>> characters;  // empty until a file or the scene gives one

    bool operator==(const CONSTATNS&) const = default;

    enum class FieldType { Float, Int, Bool };
    /// One scalar field of the record.
    struct Field {
        const char* name;
        FieldType type;
        float CONSTATNS::*f = nullptr;
        int CONSTATNS::*i = nullptr;
        bool CONSTATNS::*b = nullptr;
        bool inFile;            ///< false: kept out of the settings file, keeps its default on a load
        const char* override;   ///< "RC", an A/B variable's name, or "" when nothing overrides it
        te::NumberRange range;  ///< inclusive bounds of the value (whole numbers for Int; none for Bool)
    };
    /// Every scalar field in declaration order (the lists upgrades and characters follow them).
    static std::span<const Field> fields();
    /// The field of that name, or nullptr.
    static const Field* findField(std::string_view name);
    /// The bounds of a value by its element name: a scalar field ("MIN_CUBE_MAGNETISM") or a field of
    /// the upgrades and characters entries ("STARTING_COST", "VIDEO_R"); nullptr for other names.
    static const te::NumberRange* rangeOf(std::string_view name);
    /// The same bounds for a whole-number field.
    static te::IntegerRange integerRange(const te::NumberRange& r);
};

/// Member name of an unlock type ("VIDEOS").
const char* toString(UNLOCKTYPE t);
/// The unlock type of that member name, if it is one.
std::optional<UNLOCKTYPE> parseUnlockType(std::string_view name);

}  // namespace tessera
