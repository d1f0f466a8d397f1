#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/storage/StorageHealth.h"
#include "engine/storage/StoreSetAside.h"

// Layout: one table `prefs(key, type, value)`; type 0 = int (INTEGER), 1 = float (REAL; NaN,
// which SQLite cannot hold, is stored as NULL), 2 = text (TEXT). The database runs in WAL mode
// with synchronous=NORMAL: a commit survives the process being killed at any moment (the WAL is
// in the OS's hands once COMMIT returns) without paying an fsync every frame; only a power cut
// may roll back the last frames, and even then the store stays readable.

namespace te {
namespace {

namespace fs = std::filesystem;

struct Value {
    PlayerPrefs::Type type = PlayerPrefs::Type::Int;
    long long i = 0;
    float f = 0;
    std::string s;
};

struct Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;
};

struct State {
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys to write (or delete when no longer in values)
    bool wipe = false;                         // deleteAll() since the last save
    Db db;
    bool lastSaveFailed = false;
    bool readOnly = false;     // the file or its folder refuses writes: values are read, saves retried
    int savesUntilReopen = 0;  // failing saves of a read-only store between tries to reopen it
};

State& state() {
    static State s;
    return s;
}

void closeDb(Db& d) {
    sqlite3_finalize(d.upsert);
    sqlite3_finalize(d.erase);
    sqlite3_close(d.db);  // every statement is finalized, so this cannot be left busy
    d = Db{};
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void markDirty(std::string_view key) {
    State& st = state();
    if (!st.db.db) return;
    if (st.dirty.find(key) == st.dirty.end()) st.dirty.emplace(key);
}

Value* find(std::string_view key) {
    auto& v = state().values;
    auto it = v.find(key);
    return it == v.end() ? nullptr : &it->second;
}

// Floats compare by their bits, so 0 and -0 differ and a NaN equals itself.
bool sameValue(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case PlayerPrefs::Type::Int:
            return a.i == b.i;
        case PlayerPrefs::Type::Float:
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case PlayerPrefs::Type::String:
            return a.s == b.s;
    }
    return false;
}

void put(std::string_view key, Value&& v) {
    auto& values = state().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(v));
    } else {
        // Components rewrite all their keys at every pause; unchanged ones cost no database work.
        if (sameValue(it->second, v)) return;
        it->second = std::move(v);
    }
    markDirty(key);
}

// Why opening failed, and whether moving the file aside can help.
struct OpenFailure {
    bool damaged = false;  // the file is not a settings store we can read: move it aside
    std::string reason;
};

OpenFailure failure(sqlite3* db, int rc) {
    if (!db) return {StoreSetAside::isDamageCode(rc), sqlite3_errstr(rc)};
    const char* file = sqlite3_db_filename(db, "main");
    return {StoreSetAside::isDamageCode(rc),
            StorageHealth::failureReason(rc, sqlite3_system_errno(db), file ? file : "", sqlite3_errmsg(db))};
}

// quick_check reads every page without writing, so a damaged file is not touched before it is
// moved aside.
std::optional<OpenFailure> checkIntegrity(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc);
    std::string verdict;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        verdict = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(db, rc);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return OpenFailure{true, "integrity check: " + verdict};
    }
    return std::nullopt;
}

// Reads every row into `out`. Rows whose value does not fit their type (edited by hand) are
// skipped and left in the file.
std::optional<OpenFailure> loadRows(sqlite3* db, std::map<std::string, Value, std::less<>>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return OpenFailure{true, std::string("not a settings store: ") + sqlite3_errmsg(db)};
    size_t skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) {
            ++skipped;
            continue;
        }
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        int kind = sqlite3_column_type(st, 2);
        Value v;
        switch (sqlite3_column_int(st, 1)) {
            case 0:
                if (kind != SQLITE_INTEGER) break;
                v.type = PlayerPrefs::Type::Int;
                v.i = sqlite3_column_int64(st, 2);
                out[std::move(key)] = std::move(v);
                continue;
            case 1:
                if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER && kind != SQLITE_NULL) break;
                v.type = PlayerPrefs::Type::Float;
                v.f = kind == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(st, 2));
                out[std::move(key)] = std::move(v);
                continue;
            case 2:
                if (kind != SQLITE_TEXT && kind != SQLITE_BLOB) break;
                v.type = PlayerPrefs::Type::String;
                if (const void* b = sqlite3_column_blob(st, 2))
                    v.s.assign(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                out[std::move(key)] = std::move(v);
                continue;
            default:
                break;
        }
        ++skipped;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failure(db, rc);
    if (skipped) Log::warning("Stored settings: {} entries with unreadable values were ignored", skipped);
    return std::nullopt;
}

// How a store file is opened: for writing (created when missing), or only read, as SQLite's
// read-only mode or, in a folder that refuses even SQLite's shared-memory file, as immutable.
enum class Mode { Write, Read, ReadImmutable };

std::optional<OpenFailure> openDb(const std::string& file, Db& d,
                                  std::map<std::string, Value, std::less<>>& out, Mode mode = Mode::Write) {
    const bool write = mode == Mode::Write;
    const std::string name = write ? file : StoreSetAside::readOnlyUri(file, mode == Mode::ReadImmutable);
    const int flags =
        write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // NOFOLLOW: a link in the store's place is refused (and set aside), never written through.
    int rc = sqlite3_open_v2(name.c_str(), &d.db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failure(d.db, d.db ? sqlite3_extended_errcode(d.db) : rc);
    d.path = file;
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, 2000);  // another process holding the file briefly (a tool reading it)
    if (auto f = checkIntegrity(d.db)) return f;
    if (mode != Mode::Write || sqlite3_db_readonly(d.db, "main") == 1) {
        // A read-only file (SQLite opened it so) is only read: no mode switch, no table made.
        if (auto f = loadRows(d.db, out)) return f;
        rc = sqlite3_prepare_v3(d.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &d.upsert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(d.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                    &d.erase, nullptr);
        if (rc != SQLITE_OK) return failure(d.db, rc);
        return std::nullopt;
    }
    // journal_mode answers with the mode in force; a file system without shared memory keeps the
    // rollback journal, which is just as safe, only slower.
    if (!exec(d.db, "PRAGMA journal_mode=WAL") || !exec(d.db, "PRAGMA synchronous=NORMAL") ||
        !exec(d.db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value) WITHOUT ROWID"))
        return failure(d.db, sqlite3_extended_errcode(d.db));
    if (auto f = loadRows(d.db, out)) return f;
    rc = sqlite3_prepare_v3(d.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &d.upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(d.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &d.erase, nullptr);
    if (rc != SQLITE_OK)
        return OpenFailure{true, std::string("not a settings store: ") + sqlite3_errmsg(d.db)};
    return std::nullopt;
}

bool bindValue(sqlite3_stmt* st, const Value& v) {
    switch (v.type) {
        case PlayerPrefs::Type::Int:
            sqlite3_bind_int(st, 2, 0);
            return sqlite3_bind_int64(st, 3, v.i) == SQLITE_OK;
        case PlayerPrefs::Type::Float:
            sqlite3_bind_int(st, 2, 1);
            if (std::isnan(v.f)) return sqlite3_bind_null(st, 3) == SQLITE_OK;
            return sqlite3_bind_double(st, 3, v.f) == SQLITE_OK;
        case PlayerPrefs::Type::String:
            sqlite3_bind_int(st, 2, 2);
            return sqlite3_bind_text64(st, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8) ==
                   SQLITE_OK;
    }
    return false;
}

bool runStatement(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool writePending(State& st) {
    Db& d = st.db;
    if (st.wipe && !exec(d.db, "DELETE FROM prefs")) return false;
    for (const std::string& key : st.dirty) {
        auto it = st.values.find(key);
        sqlite3_stmt* s = it == st.values.end() ? d.erase : d.upsert;
        if (sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
            return false;
        if (it != st.values.end() && !bindValue(s, it->second)) return false;
        if (!runStatement(s)) return false;
    }
    return true;
}

// A file that opened but refuses writes (or could only be read): the values are read, and saves
// are retried against a writable connection (see save()).
std::optional<OpenFailure> openReadable(const std::string& file, Db& d,
                                        std::map<std::string, Value, std::less<>>& out, bool& readOnly) {
    auto f = openDb(file, d, out, Mode::Write);
    readOnly = !f && sqlite3_db_readonly(d.db, "main") == 1;
    if (!f || f->damaged) return f;
    for (Mode m : {Mode::Read, Mode::ReadImmutable}) {
        Db ro;
        std::map<std::string, Value, std::less<>> rows;
        if (openDb(file, ro, rows, m)) {
            closeDb(ro);
            continue;
        }
        closeDb(d);
        d = ro;
        out = std::move(rows);
        readOnly = true;
        return std::nullopt;
    }
    return f;
}

}  // namespace

PlayerPrefs::OpenResult PlayerPrefs::open(const std::string& dataDir) {
    close();
    State& st = state();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fs::path file = fs::path(dataDir) / kFileName;
    if (ec && !fs::is_directory(dataDir))
        return {false, "Stored settings: cannot create the data folder " + dataDir + " (" + ec.message() +
                           "); settings are kept in memory only"};

    std::map<std::string, Value, std::less<>> loaded;
    bool readOnly = false;
    auto f = openReadable(file.string(), st.db, loaded, readOnly);
    std::string message;
    if (f && f->damaged) {
        closeDb(st.db);
        fs::path to;
        std::string error;
        if (!StoreSetAside::moveAside(file, to, error))
            return {false, "Stored settings file " + file.string() + " is damaged (" + f->reason +
                               ") and could not be moved aside (" + error +
                               "); settings are kept in memory only"};
        message = "Stored settings file " + file.string() + " was damaged (" + f->reason + "); moved it to " +
                  to.string() + " and started from defaults";
        Log::warning("{}", message);
        loaded.clear();
        f = openReadable(file.string(), st.db, loaded, readOnly);
    }
    if (f) {
        closeDb(st.db);
        std::string text = "Stored settings: cannot open " + file.string() + " (" + f->reason +
                           "); settings are kept in memory only";
        Log::error("{}", text);
        return {false, message.empty() ? text : message + ". " + text};
    }
    if (readOnly)
        Log::warning("Stored settings: {} cannot be written ({}); its values are read", file.string(),
                     StorageHealth::failureReason(SQLITE_READONLY, 0, file.string(), "read-only"));
    st.values = std::move(loaded);
    st.dirty.clear();
    st.wipe = false;
    st.lastSaveFailed = false;
    st.readOnly = readOnly;
    st.savesUntilReopen = 0;
    return {true, message};
}

PlayerPrefs::OpenResult PlayerPrefs::openToRead(const std::string& dataDir) {
    close();
    State& st = state();
    const fs::path file = fs::path(dataDir) / kFileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {false, "no stored settings in " + dataDir};
    std::map<std::string, Value, std::less<>> loaded;
    std::optional<OpenFailure> f;
    // Without a log beside it the file is read as it is: SQLite's read-only mode would leave an
    // empty -wal and -shm in the folder.
    const bool journal = StoreSetAside::hasJournal(file.string());
    for (Mode m : {Mode::Read, Mode::ReadImmutable}) {
        if (m == Mode::Read && !journal) continue;
        f = openDb(file.string(), st.db, loaded, m);
        if (!f || f->damaged) break;
        closeDb(st.db);
        loaded.clear();
    }
    if (f) {
        closeDb(st.db);
        return {false, "Stored settings file " + file.string() +
                           (f->damaged ? " is damaged (" : " cannot be read (") + f->reason + ")" +
                           (f->damaged ? "; left as it is for the game to set aside" : "")};
    }
    st.values = std::move(loaded);
    st.dirty.clear();
    st.wipe = false;
    st.readOnly = true;
    return {true, {}};
}

void PlayerPrefs::close() {
    State& st = state();
    if (st.db.db) {
        save();
        closeDb(st.db);
    }
    st.values.clear();
    st.dirty.clear();
    st.wipe = false;
    st.readOnly = false;
    st.lastSaveFailed = false;
}

bool PlayerPrefs::isOpen() {
    return state().db.db != nullptr;
}

int PlayerPrefs::getInt(std::string_view key, int defaultValue) {
    const Value* v = find(key);
    if (!v || v->type != Type::Int) return defaultValue;
    // A value outside int's range can only come from an edited file.
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v->i);
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    put(key, Value{Type::Int, value, 0, {}});
}

float PlayerPrefs::getFloat(std::string_view key, float defaultValue) {
    const Value* v = find(key);
    return v && v->type == Type::Float ? v->f : defaultValue;
}

void PlayerPrefs::setFloat(std::string_view key, float value) {
    put(key, Value{Type::Float, 0, value, {}});
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    const Value* v = find(key);
    return v && v->type == Type::String ? v->s : std::string(defaultValue);
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    put(key, Value{Type::String, 0, 0, std::string(value)});
}

std::optional<PlayerPrefs::Type> PlayerPrefs::typeOf(std::string_view key) {
    const Value* v = find(key);
    return v ? std::optional<Type>(v->type) : std::nullopt;
}

bool PlayerPrefs::hasKey(std::string_view key) {
    return find(key) != nullptr;
}

void PlayerPrefs::deleteKey(std::string_view key) {
    auto& values = state().values;
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    markDirty(key);
}

void PlayerPrefs::deleteAll() {
    State& st = state();
    st.values.clear();
    st.dirty.clear();
    if (st.db.db) st.wipe = true;
}

namespace {

// A store read through a read-only connection is retried for writing now and then (the first
// failing save, then every 120th, about two seconds of frames): the player may fix the file's
// permissions while the game runs.
void reopenForWriting(State& st) {
    if (st.savesUntilReopen-- > 0) return;
    st.savesUntilReopen = 119;
    Db fresh;
    std::map<std::string, Value, std::less<>> rows;
    if (openDb(st.db.path, fresh, rows, Mode::Write) || sqlite3_db_readonly(fresh.db, "main") == 1) {
        closeDb(fresh);
        return;
    }
    closeDb(st.db);
    st.db = fresh;
    st.readOnly = false;
}

}  // namespace

bool PlayerPrefs::save() {
    State& st = state();
    if (!st.db.db || (st.dirty.empty() && !st.wipe)) return true;
    if (st.readOnly) reopenForWriting(st);
    bool ok = exec(st.db.db, "BEGIN IMMEDIATE");
    std::string why;
    auto reason = [&st] {
        return StorageHealth::failureReason(sqlite3_extended_errcode(st.db.db),
                                            sqlite3_system_errno(st.db.db), st.db.path,
                                            sqlite3_errmsg(st.db.db));
    };
    if (ok) {
        ok = writePending(st) && exec(st.db.db, "COMMIT");
        if (!ok) {
            why = reason();
            exec(st.db.db, "ROLLBACK");
        }
    } else {
        why = reason();
    }
    if (!ok && st.readOnly)
        why = StorageHealth::failureReason(SQLITE_READONLY, 0, st.db.path,
                                           "the file or its folder cannot be written");
    if (!ok && !st.lastSaveFailed) {
        Log::error("Stored settings: saving to {} failed ({}); will retry", st.db.path, why);
        StorageHealth::reportFailure(st.db.path, "Progress cannot be saved to " + st.db.path + " (" + why +
                                                     "); the game keeps trying");
    }
    if (ok) {
        if (st.lastSaveFailed) Log::info("Stored settings: saving to {} works again", st.db.path);
        StorageHealth::reportSuccess(st.db.path);
        st.dirty.clear();
        st.wipe = false;
    }
    st.lastSaveFailed = !ok;
    return ok;
}

size_t PlayerPrefs::pendingChanges() {
    const State& st = state();
    return st.dirty.size() + (st.wipe ? 1 : 0);
}

std::string PlayerPrefs::path() {
    return state().db.path;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::entries() {
    std::vector<Entry> out;
    out.reserve(state().values.size());
    for (const auto& [key, v] : state().values) out.push_back(Entry{key, v.type, v.i, v.f, v.s});
    return out;
}

}  // namespace te
