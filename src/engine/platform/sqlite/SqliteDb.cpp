#include "engine/platform/sqlite/SqliteDb.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StorageHealth.h"
#include "engine/storage/StoreSetAside.h"

namespace te {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (!db) return;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        Log::error("sqlite: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db));
        m_stmt = nullptr;
    }
}

// The source keeps its borrowed m_db but gives up m_stmt, so only one object finalises the
// statement.
SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept : m_stmt(o.m_stmt), m_db(o.m_db) {
    o.m_stmt = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    if (this != &o) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_stmt = o.m_stmt;
        m_db = o.m_db;
        o.m_stmt = nullptr;
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::bind(int index, int64_t v) {
    if (m_stmt) sqlite3_bind_int64(m_stmt, index, v);
    return *this;
}
SqliteStatement& SqliteStatement::bind(int index, double v) {
    if (m_stmt) sqlite3_bind_double(m_stmt, index, v);
    return *this;
}
SqliteStatement& SqliteStatement::bind(int index, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    if (m_stmt) sqlite3_bind_text(m_stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::step() {
    if (!m_stmt) return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::error("sqlite: step failed: {}", sqlite3_errmsg(m_db));
    return false;
}

bool SqliteStatement::run() {
    if (!m_stmt) return false;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    // A store that cannot take a write is told to the player (once); the next write retries.
    const char* file = sqlite3_db_filename(m_db, "main");
    const bool stored = file && *file && !sqlite3_stmt_readonly(m_stmt);
    if (rc != SQLITE_DONE) {
        Log::error("sqlite: statement failed: {}", sqlite3_errmsg(m_db));
        if (stored)
            StorageHealth::reportFailure(
                file, std::string("Cannot save to ") + file + " (" +
                          StorageHealth::failureReason(sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db),
                                                       file, sqlite3_errmsg(m_db)) +
                          "); later changes are tried again");
        return false;
    }
    if (stored) StorageHealth::reportSuccess(file);
    return true;
}

void SqliteStatement::reset() {
    if (!m_stmt) return;
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
    // again then reads as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int64_t SqliteStatement::int64(int col) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, col) : 0;
}
double SqliteStatement::real(int col) const {
    return m_stmt ? sqlite3_column_double(m_stmt, col) : 0.0;
}
std::string SqliteStatement::text(int col) const {
    if (!m_stmt) return {};
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    // The byte count is taken after the text conversion, and using it keeps zero bytes inside the
    // value; NULL becomes an empty string.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string();
}
bool SqliteStatement::isNull(int col) const {
    return !m_stmt || sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

SqliteDb::~SqliteDb() {
    close();
}

bool SqliteDb::openWith(const std::string& name, int flags, const std::string& path, std::string* error) {
    close();
    // NOFOLLOW: a link planted as the store is refused (and set aside), never written through.
    const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = m_db ? sqlite3_extended_errcode(m_db) : rc;
        if (error)
            *error = m_db ? StorageHealth::failureReason(m_lastError, sqlite3_system_errno(m_db), path,
                                                         sqlite3_errmsg(m_db))
                          : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    if (path != ":memory:" && !readOnly()) {
        // WAL: a process killed mid-write leaves the last committed state readable.
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    // A file that is not a database shows up on the first real read; quick_check reads every page
    // without writing, so a damaged file is not touched before it is moved aside.
    auto check = prepare("PRAGMA quick_check(1)");
    const bool read = check.step();
    if (!read || check.text(0) != "ok") {
        m_lastError = read ? SQLITE_CORRUPT : sqlite3_extended_errcode(m_db);
        if (error && read)
            *error = "not a readable database: " + check.text(0);
        else if (error)  // a machine's failure (a full disk) is told as such, not as the file's fault
            *error = (StoreSetAside::isDamageCode(m_lastError) ? "not a readable database: " : "cannot be read: ") +
                     StorageHealth::failureReason(m_lastError, sqlite3_system_errno(m_db), path, sqlite3_errmsg(m_db));
        check = SqliteStatement();
        close();
        return false;
    }
    return true;
}

bool SqliteDb::open(const std::string& path, std::string* error) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path, error);
}

bool SqliteDb::openStore(const std::string& path, std::string_view schemaSql, std::string* error,
                         std::string* notice) {
    std::string why;
    auto tryOpen = [&] {
        if (!open(path, &why)) return false;
        if (readOnly()) return true;
        if (!exec(schemaSql)) {
            why = StoreSetAside::isDamageCode(m_lastError)
                      ? std::string("its tables do not fit: ") + sqlite3_errmsg(m_db)
                      : "its tables cannot be made: " + StorageHealth::failureReason(m_lastError, sqlite3_system_errno(m_db),
                                                                                     path, sqlite3_errmsg(m_db));
            close();
            return false;
        }
        // CREATE TABLE IF NOT EXISTS keeps a table of the same name whatever its columns; every
        // statement on it would then fail, so such a file is as damaged as one that does not read.
        if (!tablesFit(schemaSql, why)) {
            m_lastError = SQLITE_ERROR;
            close();
            return false;
        }
        return true;
    };
    if (tryOpen()) return true;
    if (StoreSetAside::isDamageCode(m_lastError)) {
        std::filesystem::path to;
        std::string moveError;
        if (!StoreSetAside::moveAside(path, to, moveError)) {
            if (error) *error = "damaged (" + why + ") and could not be moved aside (" + moveError + ")";
            return false;
        }
        const std::string damage = why;
        if (notice) *notice = path + " was damaged (" + damage + "); moved it to " + to.string() + " and started afresh";
        Log::warning("sqlite: {} was damaged ({}); moved it to {}", path, damage, to.string());
        if (tryOpen()) return true;
    }
    // A file or folder that refuses writes (or a full disk): read what can be read, when it holds
    // the store's tables; without them every statement would fail unseen.
    if (openToRead(path, nullptr, schemaSql)) return true;
    if (error) *error = why;
    return false;
}

namespace {

// "name type notnull pk" of each column of `table`, in order; empty when there is no such table.
std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info(?1)", -1, &st,
                           nullptr) != SQLITE_OK)
        return out;
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string column;
        for (int c = 0; c < 4; ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            column += (c ? " " : "") + std::string(t ? t : "");
        }
        out.push_back(std::move(column));
    }
    sqlite3_finalize(st);
    return out;
}

std::string namesOf(const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& c : columns) out += (out.empty() ? "" : ", ") + c.substr(0, c.find(' '));
    return out;
}

}  // namespace

bool SqliteDb::tablesFit(std::string_view schemaSql, std::string& why) {
    // The schema as it comes out of SQLite, in a scratch database: the reference to compare with.
    SqliteDb reference;
    if (!reference.open(":memory:") || !reference.exec(schemaSql)) {
        why = "its schema does not build";
        return false;
    }
    std::vector<std::string> tables;
    auto list = reference.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (list.step()) tables.push_back(list.text(0));
    for (const std::string& table : tables) {
        const std::vector<std::string> want = columnsOf(reference.m_db, table), have = columnsOf(m_db, table);
        if (have != want) {
            why = "its table '" + table + "' has the columns (" + namesOf(have) + "), not (" + namesOf(want) + ")";
            return false;
        }
    }
    return true;
}

bool SqliteDb::openToRead(const std::string& path, std::string* error, std::string_view schemaSql) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no such file";
        return false;
    }
    // Beside a log the read goes through it (a running game's latest writes); else the file is read
    // as it is, so that reading leaves the folder exactly as it was.
    const bool journal = StoreSetAside::hasJournal(path);
    for (bool immutable : {false, true}) {
        if (!immutable && !journal) continue;
        if (openWith(StoreSetAside::readOnlyUri(path, immutable), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path, error)) {
            std::string unfit;
            if (schemaSql.empty() || tablesFit(schemaSql, unfit)) return true;
            if (error) *error = "damaged (" + unfit + ")";
            close();
            return false;
        }
        if (StoreSetAside::isDamageCode(m_lastError)) return false;
    }
    return false;
}

bool SqliteDb::readOnly() const {
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

// m_lastError is left alone: openWith closes after a failed check and openStore reads the code
// afterwards.
void SqliteDb::close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

bool SqliteDb::exec(std::string_view sql) {
    if (!m_db) return false;
    char* err = nullptr;
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string s(sql);
    if (const int rc = sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        m_lastError = sqlite3_extended_errcode(m_db);
        Log::error("sqlite: \"{}\" failed: {}", s, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

SqliteStatement SqliteDb::prepare(std::string_view sql) {
    return SqliteStatement(m_db, sql);
}
int64_t SqliteDb::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}
int SqliteDb::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

}  // namespace te
