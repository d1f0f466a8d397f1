#pragma once
// A tamper-checked layer over PlayerPrefs. A set stores the value under its key, as a plain set
// would, and beside it, under key + kCheckSuffix, a check text: the HMAC-SHA-256 (hex) of the
// value's type, key and value, keyed with the five installed check keys. A get returns the stored
// value only when that check matches; a missing key, a missing or wrong check, a value of another
// type, or no installed keys all read as the caller's default, with no message and no reset. The
// next set writes a valid pair again. A set writes the value and its check in the same frame, so
// they are committed together. The installed keys stay in force across scenes until replaced.
#include <array>
#include <string>
#include <string_view>

namespace te {

class CheckedPrefs {
public:
    /// Suffix of the key that holds a value's check text.
    static constexpr std::string_view kCheckSuffix = "#chk";

    /// Installs the five check keys of eight characters each (scene data). Returns false, logs and
    /// keeps the keys in force when one has another length.
    static bool installKeys(const std::array<std::string, 5>& keys);
    /// Forgets the check keys: every get returns its default and sets are refused until the next install.
    static void clearKeys();
    /// True once check keys are installed.
    static bool hasKeys();

    /// The checked int under key, or defaultValue.
    static int getInt(std::string_view key, int defaultValue = 0);
    /// Stores an int with its check (logged and ignored without keys).
    static void setInt(std::string_view key, int value);
    /// The checked float under key, or defaultValue.
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores a float with its check (logged and ignored without keys).
    static void setFloat(std::string_view key, float value);
    /// The checked text under key, or defaultValue.
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a text with its check (logged and ignored without keys).
    static void setString(std::string_view key, std::string_view value);
};

}  // namespace te
