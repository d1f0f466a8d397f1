#pragma once
// A SQLite store of the data folder as JSON and back: its tables' columns, its user version and
// every row with its rowid, so that a recording can carry the store and a replay can start from
// exactly that state. Read through SQLite, so committed changes still in the WAL are included.
// A restore builds the store from the store's own schema (our code's) and inserts the rows with
// bound values: no SQL text from a recording is ever run.
#include <nlohmann/json.hpp>
#include <string>

namespace te {

class SqliteSnapshot {
public:
    /// The database at `path` as JSON; null when there is no such file. A file SQLite cannot read
    /// is kept as its bytes, so that a replay meets the same damaged store.
    static nlohmann::json save(const std::string& path);
    /// Replaces the database at `path` (and its WAL) with a snapshot from save(); null removes it,
    /// so the store starts empty. `schemaSql` is the store's own schema: the tables are made by it,
    /// and the snapshot's rows go into its tables and columns only. A snapshot of a damaged file
    /// comes back as its bytes, but only when they are no usable database. At most kMaxRows rows
    /// and kMaxBytes bytes of text and blobs. False with the reason in `error`; the old file is
    /// then left as it was.
    static bool restore(const nlohmann::json& snapshot, const std::string& path, const std::string& schemaSql,
                        std::string& error);

    static constexpr size_t kMaxRows = 1000000;
    static constexpr size_t kMaxBytes = size_t{64} << 20;
};

}  // namespace te
