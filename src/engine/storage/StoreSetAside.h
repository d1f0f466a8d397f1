#pragma once
// What the stores of the data folder (stored settings, events, games service, notifications) do
// with a file that cannot serve as their store: it is moved aside, never over an earlier one, and
// a fresh store is started, so nothing is deleted and the game goes on.
#include <filesystem>
#include <string>

namespace te {

class StoreSetAside {
public:
    /// True when an SQLite result code says the file's content is unusable (not a database,
    /// malformed, an unknown schema, a symbolic link in its place); false for failures of the machine (no
    /// access, disk full, locked, out of memory, read-only), which say nothing about the file.
    static bool isDamageCode(int sqliteResultCode);
    /// Moves `file` to the first free "<stem>-damaged-N<ext>" beside it, with its -wal, -shm and
    /// -journal companions (never replayed into the fresh store). False with the reason in `error`.
    static bool moveAside(const std::filesystem::path& file, std::filesystem::path& to, std::string& error);
    /// True for a name that moveAside gives a copy of the store file `storeName` ("prefs.db").
    static bool isSetAsideName(const std::string& name, const std::string& storeName);
    /// Opening flags and names for reading a store whose file or folder refuses writes: "file:"
    /// URIs, first with SQLite's read-only mode (sees a WAL left behind), then as an immutable file
    /// (a read-only folder, where SQLite cannot create its shared-memory file).
    static std::string readOnlyUri(const std::string& file, bool immutable);
    /// True when the store `file` has a write-ahead log or a rollback journal beside it (a game has
    /// it open, or was killed with it open). Without one the file holds every committed write, and a
    /// reader opens it as immutable: SQLite's read-only mode would leave an empty -wal and -shm behind.
    static bool hasJournal(const std::string& file);
};

}  // namespace te
