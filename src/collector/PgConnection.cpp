/*
 * Runs SQL over one libpq connection and hands back plain strings. Both exec overloads and script
 * pass their libpq result to collect, which copies out either the rows or the error and then frees
 * it, so no PGresult outlives a call. Prepared statements are tracked by name per connection,
 * because the server keeps them per session.
 */
#include "collector/PgConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>

namespace te::collector {

namespace {

PGconn* pg(void* c) {
    return static_cast<PGconn*>(c);
}

std::string trimmed(const char* s) {
    std::string t = s ? s : "";
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
}

// Takes ownership of `res`, which may be null: PQresultStatus reports a null result as a fatal
// error, so the failure branch handles it with the message from `conn`.
PgResult collect(PGconn* conn, PGresult* res) {
    PgResult out;
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        out.error = trimmed(res ? PQresultErrorMessage(res) : PQerrorMessage(conn));
        if (out.error.empty()) out.error = trimmed(PQerrorMessage(conn));
        if (const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr)
            out.sqlState = state;
        // The message and SQLSTATE point into `res`, so they are copied before this frees them.
        PQclear(res);
        return out;
    }
    out.ok = true;
    const int rows = PQntuples(res), cols = PQnfields(res);
    out.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto& row = out.rows[static_cast<size_t>(r)];
        row.reserve(static_cast<size_t>(cols));
        // PQgetvalue gives an empty string for NULL, so PQgetisnull is what keeps NULL and ""
        // apart.
        for (int c = 0; c < cols; ++c)
            row.push_back(PQgetisnull(res, r, c) ? std::nullopt
                                                 : std::optional<std::string>(PQgetvalue(res, r, c)));
    }
    PQclear(res);
    return out;
}

// libpq's view of the values: pointers into `params`, null for NULL.
std::vector<const char*> valuesOf(const PgParams& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    return values;
}

}  // namespace

double PgResult::number(size_t r, size_t c) const {
    const auto& v = rows.at(r).at(c);
    return v ? std::strtod(v->c_str(), nullptr) : 0.0;
}

std::unique_ptr<PgConnection> PgConnection::connect(const std::string& url, std::string* error) {
    PGconn* conn = PQconnectdb(url.c_str());
    // A failed attempt still returns a PGconn, which holds the message, so the text is copied
    // before PQfinish.
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names host and port but never the password.
        if (error) *error = "cannot connect to the database: " + trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
    return std::unique_ptr<PgConnection>(new PgConnection(conn));
}

PgConnection::~PgConnection() {
    PQfinish(pg(m_conn));
}

PgResult PgConnection::exec(const std::string& sql, const PgParams& params) {
    const std::vector<const char*> values = valuesOf(params);
    PGresult* res = PQexecParams(pg(m_conn), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    return collect(pg(m_conn), res);
}

PgResult PgConnection::exec(const PgStatement& statement, const PgParams& params) {
    PGconn* conn = pg(m_conn);
    if (std::find(m_prepared.begin(), m_prepared.end(), statement.name) == m_prepared.end()) {
        PgResult prepared = collect(conn, PQprepare(conn, statement.name, statement.sql, 0, nullptr));
        // The name is recorded only after success, so a failed prepare is tried again on the next
        // call.
        if (!prepared.ok) return prepared;
        m_prepared.emplace_back(statement.name);
    }
    const std::vector<const char*> values = valuesOf(params);
    return collect(conn, PQexecPrepared(conn, statement.name, static_cast<int>(values.size()), values.data(),
                                        nullptr, nullptr, 0));
}

PgResult PgConnection::script(const std::string& sql) {
    // PQexec accepts several statements in one string, which PQexecParams does not; only the last
    // result comes back.
    return collect(pg(m_conn), PQexec(pg(m_conn), sql.c_str()));
}

bool PgConnection::healthy() const {
    // PQstatus returns libpq's last known state without asking the server, so a lost connection
    // shows only after a call has failed on it.
    return PQstatus(pg(m_conn)) == CONNECTION_OK;
}

}  // namespace te::collector
