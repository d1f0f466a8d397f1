#include "engine/platform/sqlite/SqliteDb.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/Log.h"

namespace te {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (!db) return;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        Log::error("sqlite: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db));
        m_stmt = nullptr;
    }
}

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
    if (rc != SQLITE_DONE) {
        Log::error("sqlite: statement failed: {}", sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

void SqliteStatement::reset() {
    if (!m_stmt) return;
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
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string();
}
bool SqliteStatement::isNull(int col) const {
    return !m_stmt || sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

SqliteDb::~SqliteDb() {
    close();
}

bool SqliteDb::open(const std::string& path, std::string* error) {
    close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (error) *error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    m_path = path;
    sqlite3_busy_timeout(m_db, 2000);
    if (path != ":memory:") {
        // WAL: a process killed mid-write leaves the last committed state readable.
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    // A file that is not a database shows up on the first real read.
    if (!exec("SELECT count(*) FROM sqlite_master;")) {
        if (error) *error = std::string("not a readable database: ") + sqlite3_errmsg(m_db);
        close();
        return false;
    }
    return true;
}

void SqliteDb::close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

bool SqliteDb::exec(std::string_view sql) {
    if (!m_db) return false;
    char* err = nullptr;
    const std::string s(sql);
    if (sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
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
