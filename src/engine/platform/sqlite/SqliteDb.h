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
    /// Opens the store file `path` (created when missing) and makes its tables with `schemaSql`
    /// (CREATE ... IF NOT EXISTS). A file whose content cannot serve (not a database, a failed
    /// integrity check, a table of the schema with other columns than `schemaSql` gives it) is moved
    /// aside as "<stem>-damaged-N.db", never over an earlier one, and a fresh store is started;
    /// `notice` then says so. A file or folder that refuses writes is opened to be read (saves then
    /// fail and are reported to StorageHealth). False with `error` when neither works.
    bool openStore(const std::string& path, std::string_view schemaSql, std::string* error, std::string* notice);
    /// Opens an existing store file only to read it (tools): creates nothing and leaves a damaged
    /// file as it is. False with `error` when it is missing, damaged or unreadable, or (given
    /// `schemaSql`) when a table of that schema has other columns in the file.
    bool openToRead(const std::string& path, std::string* error, std::string_view schemaSql = {});
    void close();
    /// True when the connection cannot write (a read-only file or folder).
    bool readOnly() const;
    bool isOpen() const { return m_db != nullptr; }
    /// Runs statements without results; false (logged) on error.
    bool exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    int64_t lastInsertId() const;
    int changes() const;
    const std::string& path() const { return m_path; }

private:
    // True when every table `schemaSql` makes has, in this database, the same columns (name, type,
    // not-null, key) as it would have made; else `why` names the first that differs.
    bool tablesFit(std::string_view schemaSql, std::string& why);
    // Opens with SQLite's flags (and a "file:" URI for read-only modes); checks the file reads.
    bool openWith(const std::string& name, int flags, const std::string& path, std::string* error);
    sqlite3* m_db = nullptr;
    std::string m_path;
    int m_lastError = 0;  // of the last failed exec, open or check
};

}  // namespace te
