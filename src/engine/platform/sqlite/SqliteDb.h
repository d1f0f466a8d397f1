#pragma once
// A small wrapper over one SQLite connection for the platform stores (events, games service,
// notifications). Keeps sqlite3.h out of every header.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace te {

/// One prepared statement; finalised with the object.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool ok() const { return m_stmt != nullptr; }
    /// Binds by 1-based index.
    SqliteStatement& bind(int index, int64_t v);
    SqliteStatement& bind(int index, double v);
    SqliteStatement& bind(int index, std::string_view v);
    /// Steps once; true while a row is available. Errors read as "no row" and are logged.
    bool step();
    /// Steps to completion; true when it finished without error.
    bool run();
    void reset();
    int64_t int64(int col) const;
    double real(int col) const;
    std::string text(int col) const;
    bool isNull(int col) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

/// One database connection: a file in WAL mode, or an in-memory database.
class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /// Opens `path` (":memory:" for a private in-memory database). Returns false with `error` set
    /// when the file cannot be opened; the connection is then closed.
    bool open(const std::string& path, std::string* error = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    /// Runs statements without results; false (logged) on error.
    bool exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    int64_t lastInsertId() const;
    int changes() const;
    const std::string& path() const { return m_path; }

private:
    sqlite3* m_db = nullptr;
    std::string m_path;
};

}  // namespace te
