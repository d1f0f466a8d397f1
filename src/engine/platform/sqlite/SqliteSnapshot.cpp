/*
 * Turns a SQLite file into JSON and builds one back from it. Saving first reads the file through
 * SQLite, table by table, and falls back to its raw bytes when any step of that fails. Restoring
 * works on a temporary file next to the target: row snapshots go through the given schema and
 * bound inserts inside one transaction, byte snapshots are written out and then probed with
 * SQLite. Only a finished temporary file is renamed to the target path. valueToJson and bindJson
 * are two halves of one format, so a change to either needs the matching change in the other.
 */
#include "engine/platform/sqlite/SqliteSnapshot.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/platform/OutsideRecorder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace te {

namespace {

// The files SQLite keeps beside a database.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Errors are ignored, since a missing file is the usual case. The sidecars go along because SQLite
// finds them by name: a journal or WAL left behind could be taken for part of the next database at
// this path.
void removeWithSidecars(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* s : kSidecars) fs::remove(path + s, ec);
}

// Table and column names cannot be bound as parameters, so they are quoted into the SQL. An inner
// quote is doubled: a"b becomes "a""b".
std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Owns one connection. Closing it with a transaction still open rolls that back, which build()
// relies on for its early returns.
struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close_v2(db);
    }
    // NOFOLLOW: a link planted in the file's place is refused, never read or written through.
    bool open(const std::string& path, int flags) {
        return sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK;
    }
    // A failed open normally still leaves a handle that carries the reason; it is null only when
    // SQLite could not allocate one.
    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// The result of preparing is not kept: st stays null on failure, and callers must test it before
// stepping. Finalizing null does nothing. Copying is off because two owners would finalize the
// same statement twice.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr); }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

std::string columnBytes(sqlite3_stmt* st, int col) {
    // The pointer is fetched before the length, the order SQLite asks for. Taking the length from
    // SQLite keeps zero bytes inside the value; a null pointer, which a zero-length blob also
    // gives, becomes an empty string.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

json valueToJson(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(st, col));
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, col);
            if (std::isfinite(d)) return d;
            // JSON has no infinity, so it is spelled out: 1e999 is saved as {"real":"inf"}. NaN
            // does not turn up here, as SQLite stores it as NULL.
            return json{{"real", d > 0 ? "inf" : "-inf"}};
        }
        case SQLITE_TEXT:
            return OutsideRecorder::bytesToJson(columnBytes(st, col));
        case SQLITE_BLOB:
            // The wrapper object keeps a blob apart from text with the same bytes, so that
            // bindJson gives the value its old storage class again.
            return json{{"blob", OutsideRecorder::bytesToJson(columnBytes(st, col))}};
        default:
            return nullptr;
    }
}

bool bindJson(sqlite3_stmt* st, int index, const json& v) {
    // Stays in place when no branch takes the value, so booleans, arrays, unknown objects and
    // integers above INT64_MAX are refused. 9223372036854775808, for one, fails instead of
    // wrapping to a negative number.
    int rc = SQLITE_MISUSE;
    if (v.is_null()) {
        rc = sqlite3_bind_null(st, index);
    } else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX)) {
        rc = sqlite3_bind_int64(st, index, v.get<int64_t>());
    } else if (v.is_number_float()) {
        rc = sqlite3_bind_double(st, index, v.get<double>());
    } else if (v.is_string() || (v.is_object() && v.contains("base64"))) {
        const std::string s = OutsideRecorder::bytesFromJson(v);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since s is gone before the statement is
        // stepped. An empty string still has a non-null data pointer and so binds as empty text,
        // not as NULL.
        rc = sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    } else if (v.is_object() && v.contains("blob")) {
        const std::string s = OutsideRecorder::bytesFromJson(v["blob"]);
        rc = sqlite3_bind_blob(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    } else if (v.is_object() && v.contains("real") && v["real"].is_string()) {
        const std::string s = v["real"].get<std::string>();
        if (s == "inf" || s == "-inf") rc = sqlite3_bind_double(st, index, s == "inf" ? HUGE_VAL : -HUGE_VAL);
    }
    return rc == SQLITE_OK;
}

std::string readBytes(const std::string& path) {
    return te::readFileBytes(path).value_or(std::string());
}

// The rows of one table, each led by its rowid when the table has one.
bool saveTable(sqlite3* db, const std::string& name, json& out) {
    const std::string q = quoteIdentifier(name);
    // Whether this prepares is itself the test for a rowid. Sorting by it gives the same row order
    // on each save of the same data.
    auto st = std::make_unique<Stmt>(db, "SELECT rowid, * FROM " + q + " ORDER BY rowid");
    bool rowids = st->st != nullptr;
    if (!rowids) st = std::make_unique<Stmt>(db, "SELECT * FROM " + q);  // WITHOUT ROWID
    if (!st->st) return false;
    // Skips the rowid in the column names only; the rows keep it in front. A table with columns id
    // and name therefore has rows of three values, such as [7, 7, "x"], and restoreTable counts on
    // that extra one.
    const int first = rowids ? 1 : 0;
    json columns = json::array(), rows = json::array();
    for (int c = first; c < sqlite3_column_count(st->st); ++c)
        columns.push_back(sqlite3_column_name(st->st, c));
    int rc;
    while ((rc = sqlite3_step(st->st)) == SQLITE_ROW) {
        json row = json::array();
        for (int c = 0; c < sqlite3_column_count(st->st); ++c) row.push_back(valueToJson(st->st, c));
        rows.push_back(std::move(row));
    }
    // The loop ends on any code other than a row. Anything but SQLITE_DONE means the read broke
    // off, and a partial table must not pass for a whole one.
    if (rc != SQLITE_DONE) return false;
    out = {{"columns", std::move(columns)}, {"rowids", rowids}, {"rows", std::move(rows)}};
    return true;
}

// Everything but bytes: null when SQLite cannot read the file as a database.
json saveReadable(const std::string& path) {
    Db d;
    if (!d.open(path, SQLITE_OPEN_READONLY)) return nullptr;
    // Waits up to two seconds for another connection's lock before a read fails as busy.
    sqlite3_busy_timeout(d.db, 2000);
    json tables = json::object();
    {
        Stmt st(d.db, "SELECT type, name FROM sqlite_master ORDER BY rowid");
        if (!st.st) return nullptr;
        int rc;
        std::vector<std::string> names;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            const std::string type = columnBytes(st.st, 0), name = columnBytes(st.st, 1);
            // SQLite keeps names starting with sqlite_ for itself. Of those only sqlite_sequence
            // is saved, because it holds the AUTOINCREMENT counters, which the rows alone cannot
            // give back.
            const bool internal = name.rfind("sqlite_", 0) == 0;
            if (type == "table" && (!internal || name == "sqlite_sequence")) names.push_back(name);
        }
        if (rc != SQLITE_DONE) return nullptr;
        for (const std::string& name : names)
            if (!saveTable(d.db, name, tables[name])) return nullptr;
    }
    Stmt version(d.db, "PRAGMA user_version");
    if (!version.st || sqlite3_step(version.st) != SQLITE_ROW) return nullptr;
    return {{"userVersion", sqlite3_column_int64(version.st, 0)},
            {"tables", std::move(tables)}};
}

// Despite the name, sql may hold several statements, as the schema does; they run in order up to
// the first failure. error is written only on failure, and SQLite's message has to be freed here.
bool execOne(sqlite3* db, const std::string& sql, std::string& error) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    error = err ? err : "?";
    sqlite3_free(err);
    return false;
}

// What a restore may still take: rows and bytes of text and blobs.
struct Budget {
    // One Budget is passed through all tables of a restore, so the limits hold for the whole
    // snapshot, not for each table.
    size_t rows = SqliteSnapshot::kMaxRows;
    size_t bytes = SqliteSnapshot::kMaxBytes;
};

// The columns of a table of the store's own schema; empty when there is no such table.
std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> out;
    Stmt st(db, "SELECT name FROM pragma_table_info(?1)");
    if (!st.st) return out;
    sqlite3_bind_text(st.st, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st.st) == SQLITE_ROW) out.push_back(columnBytes(st.st, 0));
    return out;
}

// Estimates the size without decoding: four base64 characters stand for three bytes, so 400 count
// as 300, with padding counted too. Numbers and null count as a flat 8.
size_t valueBytes(const json& v) {
    if (v.is_string()) return v.get_ref<const std::string&>().size();
    if (v.is_object() && v.contains("base64") && v["base64"].is_string()) return v["base64"].get_ref<const std::string&>().size() / 4 * 3;
    if (v.is_object() && v.contains("blob")) return valueBytes(v["blob"]);
    return 8;
}

// Each failing return uses the comma operator: it sets error, then yields false. Rows inserted
// before a failure stay in the open transaction, which the caller must abandon.
bool restoreTable(sqlite3* db, const std::string& name, const json& t, Budget& budget, std::string& error) {
    if (!t.is_object() || !t.contains("columns") || !t["columns"].is_array() || !t.contains("rows") ||
        !t["rows"].is_array())
        return error = "table '" + name + "' has no columns and rows", false;
    const std::vector<std::string> known = columnsOf(db, name);
    if (known.empty()) return error = "the store has no table '" + name + "'", false;
    const bool rowids = t.value("rowids", false);
    // Naming rowid explicitly gives each row its recorded key instead of a new one. For columns id
    // and name the statement becomes INSERT INTO "t"(rowid,"id","name") VALUES(?,?,?).
    std::string cols = rowids ? "rowid" : "", marks = rowids ? "?" : "";
    for (const json& c : t["columns"]) {
        if (!c.is_string()) return error = "table '" + name + "' has a column without a name", false;
        if (std::find(known.begin(), known.end(), c.get<std::string>()) == known.end())
            return error = "the store's table '" + name + "' has no column '" + c.get<std::string>() + "'", false;
        cols += (cols.empty() ? "" : ",") + quoteIdentifier(c.get<std::string>());
        marks += marks.empty() ? "?" : ",?";
    }
    const size_t width = t["columns"].size() + (rowids ? 1 : 0);
    Stmt st(db, "INSERT INTO " + quoteIdentifier(name) + "(" + cols + ") VALUES(" + marks + ")");
    if (!st.st) return error = "table '" + name + "': " + sqlite3_errmsg(db), false;
    for (const json& row : t["rows"]) {
        if (!row.is_array() || row.size() != width)
            return error = "table '" + name + "' has a row of the wrong width: " + row.dump(), false;
        // The old value is tested before the decrement: row 1000000 still passes, and the next one
        // finds 0 and stops the restore.
        if (budget.rows-- == 0)
            return error = "the snapshot holds more than " + std::to_string(SqliteSnapshot::kMaxRows) + " rows", false;
        for (const json& v : row) {
            const size_t n = valueBytes(v);
            // Compared before subtracting, as the unsigned budget would wrap below zero. It also
            // comes before bindJson, so an oversized value is never decoded.
            if (n > budget.bytes)
                return error = "the snapshot holds more than " + std::to_string(SqliteSnapshot::kMaxBytes) +
                               " bytes of values",
                       false;
            budget.bytes -= n;
        }
        // A stepped statement has to be reset before it takes new bindings. Old values cannot leak
        // into the next row, because all width parameters are bound again.
        sqlite3_reset(st.st);
        for (size_t i = 0; i < width; ++i)
            if (!bindJson(st.st, static_cast<int>(i) + 1, row[i]))
                return error = "table '" + name + "' has an unreadable value " + row[i].dump(), false;
        if (sqlite3_step(st.st) != SQLITE_DONE)
            return error = "table '" + name + "': " + sqlite3_errmsg(db), false;
    }
    return true;
}

bool build(const json& s, const std::string& path, const std::string& schemaSql, std::string& error) {
    // An older recording also carries its schema as SQL text: it is never run.
    if (!s.contains("tables") || !s["tables"].is_object()) return error = "the snapshot has no tables", false;
    Db d;
    if (!d.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return error = path + ": " + d.message(), false;
    // Schema and rows share one transaction, so schemaSql must not begin or end one itself.
    if (!execOne(d.db, "BEGIN", error) || !execOne(d.db, schemaSql, error)) return false;
    Budget budget;
    for (const auto& [name, table] : s["tables"].items()) {
        if (name.rfind("sqlite_", 0) == 0 && name != "sqlite_sequence")
            return error = "the snapshot names an internal table '" + name + "'", false;
        // sqlite_sequence waits until the loop is over. With a highest key of 7 and a recorded
        // counter of 9, restoring it last makes the next key 10 instead of 8.
        if (name != "sqlite_sequence" && !restoreTable(d.db, name, table, budget, error)) return false;
    }
    // Last: the rows inserted above moved the AUTOINCREMENT counters to their highest key, and the
    // recorded counters may be past that (rows deleted before the snapshot).
    if (s["tables"].contains("sqlite_sequence") &&
        (!execOne(d.db, "DELETE FROM sqlite_sequence", error) ||
         !restoreTable(d.db, "sqlite_sequence", s["tables"]["sqlite_sequence"], budget, error)))
        return false;
    const json& v = s.contains("userVersion") ? s["userVersion"] : json(0);
    if (!v.is_number_integer()) return error = "the snapshot's user version is not an integer", false;
    return execOne(d.db, "PRAGMA user_version=" + std::to_string(v.get<int64_t>()), error) &&
           execOne(d.db, "COMMIT", error);
}

// A damaged store comes back as its bytes only when SQLite cannot use them as a database: the game
// sets such a file aside unopened, while a readable one could carry triggers or views of its own.
bool damagedOnly(const std::string& path, std::string& error) {
    Db d;
    bool usable = false;
    if (d.open(path, SQLITE_OPEN_READONLY)) {
        // The argument stops the check at the first problem; a sound database answers with the
        // single row "ok". Failing to open, prepare or step counts as not usable.
        Stmt st(d.db, "PRAGMA quick_check(1)");
        usable = st.st && sqlite3_step(st.st) == SQLITE_ROW && columnBytes(st.st, 0) == "ok";
    }
    if (usable) error = "the snapshot's bytes are a readable database; a store is restored from its rows only";
    return !usable;
}

bool writeBytes(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only here. Stream errors stick, so the
    // one test below covers opening, writing and closing.
    out.close();
    if (!out) return error = "cannot write " + path, false;
    return true;
}

}  // namespace

json SqliteSnapshot::save(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    json readable = saveReadable(path);
    // Null stands for any failure in saveReadable, even in the last table; the rows read until
    // then are dropped in favour of the file's bytes.
    if (!readable.is_null()) return readable;
    return json{{"bytes", OutsideRecorder::bytesToJson(readBytes(path))}};
}

bool SqliteSnapshot::restore(const json& snapshot, const std::string& path, const std::string& schemaSql,
                             std::string& error) {
    if (snapshot.is_null()) {
        removeWithSidecars(path);
        return true;
    }
    if (!snapshot.is_object()) return error = "the snapshot is not an object", false;
    // Built beside the store and moved into place whole, so a failure leaves the old one.
    const std::string tmp = path + ".restore";
    // Clears what an interrupted restore may have left, since build() would otherwise open that
    // file and run the schema on top of its tables.
    removeWithSidecars(tmp);
    bool built;
    if (snapshot.contains("bytes")) {
        const std::string bytes = OutsideRecorder::bytesFromJson(snapshot["bytes"]);
        // The size is checked before anything is written, and the bytes must be on disk before
        // damagedOnly can open them.
        built = bytes.size() > kMaxBytes
                    ? (error = "the snapshot's bytes are larger than " + std::to_string(kMaxBytes), false)
                    : writeBytes(tmp, bytes, error) && damagedOnly(tmp, error);
    } else {
        // The connection is closed when build() returns, so it no longer holds the file during the
        // rename.
        built = build(snapshot, tmp, schemaSql, error);
    }
    if (!built) {
        removeWithSidecars(tmp);
        return false;
    }
    // The old sidecars must be gone before the new file takes this name, or SQLite could pair them
    // with it. Callers should have closed the store by now.
    removeWithSidecars(path);
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        removeWithSidecars(tmp);
        return error = "cannot move " + tmp + " to " + path + ": " + ec.message(), false;
    }
    return true;
}

}  // namespace te
