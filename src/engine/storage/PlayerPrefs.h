#pragma once
// The engine's plain persistent map: text keys to ints, floats and texts, in one SQLite database
// in the data folder. A set is visible at once; changes are committed at the end of the frame
// (PrefsCommitter) and at pause and quit, so a process killed at any moment leaves a readable
// store holding every frame committed before.
//
// Without open() (tests of other modules, tools) it is a plain in-memory map. The map outlives
// scenes on purpose: a test may store values before it builds the scene that reads them; tests
// that need a clean map call deleteAll(). Main thread only.
#include <cstddef>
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

    /// File name of the store inside the data folder.
    static constexpr const char* kFileName = "prefs.db";

    /// Opens (or creates) the store in `dataDir` and loads it, replacing what the map held. A damaged
    /// file is moved aside (never over an earlier one) and a fresh store started; the message says
    /// where it went. When the store cannot be opened at all, ok is false and the map stays in memory.
    /// A store whose file or folder refuses writes is read, and saves keep failing (reported to
    /// StorageHealth) until it can be written again.
    static OpenResult open(const std::string& dataDir);
    /// Opens the store of `dataDir` only to read it (tools): creates nothing, and a damaged file is
    /// reported (ok false) and left as it is. ok is false too when there is no store.
    static OpenResult openToRead(const std::string& dataDir);
    /// Commits and closes; the map is emptied and later calls work on an in-memory map only.
    static void close();
    /// True while a database backs the map.
    static bool isOpen();

    /// The int under key; the default when missing or stored with another type.
    static int getInt(std::string_view key, int defaultValue = 0);
    /// Stores an int (replacing a value of any type).
    static void setInt(std::string_view key, int value);
    /// The float under key; the default when missing or stored with another type.
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores a float (replacing a value of any type).
    static void setFloat(std::string_view key, float value);
    /// The text under key; the default when missing or stored with another type.
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a text (any bytes; replacing a value of any type).
    static void setString(std::string_view key, std::string_view value);
    /// The type of the value under key; empty when missing.
    static std::optional<Type> typeOf(std::string_view key);
    /// True when a value of any type is stored under key.
    static bool hasKey(std::string_view key);
    /// Removes key; nothing happens when it is missing.
    static void deleteKey(std::string_view key);
    /// Removes every key.
    static void deleteAll();
    /// Writes every pending change in one transaction; false when the database refused it (the
    /// changes stay pending for the next save). Does nothing when nothing changed or not open.
    static bool save();
    /// Keys changed since the last successful save (0 when not open).
    static size_t pendingChanges();
    /// The database file in use; empty when not open.
    static std::string path();
    /// Every stored entry, sorted by key.
    static std::vector<Entry> entries();
};

}  // namespace te
