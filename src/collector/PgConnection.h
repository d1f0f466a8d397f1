#pragma once
// One libpq connection: statements with parameters only (values never become SQL text), answers as
// text. libpq stays inside PgConnection.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace te::collector {

/// The rows of one statement, every value as text (nullopt for NULL), or why it failed.
struct PgResult {
    bool ok = false;
    std::string error;     ///< the server's or libpq's message when !ok
    std::string sqlState;  ///< the server's SQLSTATE code when it refused the statement ("23505")
    std::vector<std::vector<std::optional<std::string>>> rows;
    /// Row r, column c as text ("" for NULL).
    std::string text(size_t r, size_t c) const { return rows.at(r).at(c).value_or(""); }
    /// Row r, column c as a number (0 for NULL).
    double number(size_t r, size_t c) const;
};

using PgParams = std::vector<std::optional<std::string>>;

/// A statement that a connection prepares the first time it runs it and reuses after that.
struct PgStatement {
    const char* name;  ///< unique among the program's statements
    const char* sql;
};

class PgConnection {
public:
    /// Connects to a postgresql:// URL; null with `error` set when it cannot.
    static std::unique_ptr<PgConnection> connect(const std::string& url, std::string* error);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs one statement with $1 … $n bound to `params`.
    PgResult exec(const std::string& sql, const PgParams& params = {});
    /// Runs a prepared statement, preparing it on this connection first if it is new here.
    PgResult exec(const PgStatement& statement, const PgParams& params = {});
    /// Runs a script of statements without parameters (schema changes of our own).
    PgResult script(const std::string& sql);
    /// False once the connection was lost; the owner should drop it.
    bool healthy() const;

private:
    explicit PgConnection(void* conn) : m_conn(conn) {}
    void* m_conn;                         // PGconn
    std::vector<std::string> m_prepared;  // names of the statements prepared on this connection
};

}  // namespace te::collector
