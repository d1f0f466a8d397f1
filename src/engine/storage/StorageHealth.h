#pragma once
// Which stores of the data folder are failing to save right now. The stores report here; the app
// tells the player once per store (on screen and on stderr) and the stores keep retrying.
#include <string>
#include <vector>

namespace te {

class StorageHealth {
public:
    struct Problem {
        std::string store;    ///< the store's file
        std::string message;  ///< what failed, for the player
    };
    /// A save to `store` failed; a store already failing keeps its first message.
    static void reportFailure(const std::string& store, const std::string& message);
    /// A save to `store` worked (again).
    static void reportSuccess(const std::string& store);
    /// True while any store fails to save.
    static bool anyFailing();
    /// Failures not handed out before, each once per run (a store that recovers and fails again
    /// is not told twice), oldest first.
    static std::vector<Problem> takeUnannounced();
    /// Why a write to the store `file` failed, for the player, from SQLite's result code, the
    /// system's errno behind it (sqlite3_system_errno) and SQLite's message: a full disk (SQLITE_FULL,
    /// ENOSPC or EDQUOT, or a read-only or I/O failure on a file system with no room left) says that
    /// the disk is full and names the folder; anything else is SQLite's message.
    static std::string failureReason(int sqliteResultCode, int systemErrno, const std::string& file,
                                     const std::string& sqliteMessage);
    /// Forgets everything (a new run, tests).
    static void reset();
};

}  // namespace te
