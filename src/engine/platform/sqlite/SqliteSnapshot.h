#pragma once
// A SQLite store of the data folder as JSON and back: its tables and indexes, its user version and
// every row with its rowid, so that a recording can carry the store and a replay can start from
// exactly that state. Read through SQLite, so committed changes still in the WAL are included.
#include <nlohmann/json.hpp>
#include <string>

namespace te {

class SqliteSnapshot {
public:
    /// The database at `path` as JSON; null when there is no such file. A file SQLite cannot read
    /// is kept as its bytes, so that a replay meets the same damaged store.
    static nlohmann::json save(const std::string& path);
    /// Replaces the database at `path` (and its WAL) with a snapshot from save(); null removes it,
    /// so the store starts empty. Only tables and indexes are created from the snapshot's schema.
    /// False with the reason in `error`; the old file is then left as it was.
    static bool restore(const nlohmann::json& snapshot, const std::string& path, std::string& error);
};

}  // namespace te
