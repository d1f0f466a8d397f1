#pragma once
// The engine's plain persistent map: text keys to ints, floats and texts, in one SQLite database
// in the data folder. A set is visible at once; changes are committed at the end of the frame
// (PrefsCommitter) and at pause and quit, so a process killed at any moment leaves a readable
// store holding every frame committed before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace te {

class PlayerPrefs {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        long long intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };
    struct OpenResult {
        bool ok = false;
        std::string message;  ///< what happened (e.g. where a damaged store was moved)
    };

    /// Opens (or creates) the store in `dataDir`. A damaged file is moved aside and a fresh store
    /// started; the message says where it went.
    static OpenResult open(const std::string& dataDir);
    /// Commits and closes; later calls work on an in-memory map only.
    static void close();
    static bool isOpen();

    static int getInt(std::string_view key, int defaultValue = 0);
    static void setInt(std::string_view key, int value);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static void setFloat(std::string_view key, float value);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    /// Writes every pending change in one transaction.
    static void save();
    /// Every stored entry, sorted by key.
    static std::vector<Entry> entries();
};

}  // namespace te
