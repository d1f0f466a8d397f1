#include "collector/EventStore.h"

#include <fmt/format.h>

#include "collector/IngestBatch.h"
#include "collector/PgArray.h"
#include "collector/PgConnection.h"

namespace te::collector {

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kMinuteMs = 60'000;
constexpr const char* kUniqueViolation = "23505";
// Any collector creating tables or partitions holds this lock, so two starting at once do not race.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7465737365726101)";

// Ingestion pays for every index on events once per row. Besides the key that makes a resent event a
// no-op, events has one BRIN index on day: a few bytes per 128 pages, written only when a page range
// widens, it lets the report's window skip the old days in events_default (the day partitions are
// pruned by their bounds). The report reads every row of its days in a few grouped passes, where the
// planner chose no b-tree; the (day, name) and (install_id, day) b-trees of earlier databases cost a
// third of the database's time per event, so they go. The id compares bytewise ("C"): ids are ASCII,
// and a locale's collation made each key comparison dearer.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id text COLLATE "C" NOT NULL,
    day date NOT NULL,
    time_ms bigint NOT NULL,
    received_at timestamptz NOT NULL DEFAULT now(),
    install_id text,
    first_launch_ms bigint,
    session text NOT NULL,
    service text NOT NULL,
    name text NOT NULL,
    params jsonb NOT NULL DEFAULT '{}',
    build text NOT NULL,
    PRIMARY KEY (id, day)
) PARTITION BY RANGE (day);
CREATE TABLE IF NOT EXISTS events_default PARTITION OF events DEFAULT;
CREATE INDEX IF NOT EXISTS events_day_brin ON events USING brin (day);
DROP INDEX IF EXISTS events_day_name;
DROP INDEX IF EXISTS events_install_day;
CREATE TABLE IF NOT EXISTS rate_windows (
    install_key text NOT NULL,
    window_start bigint NOT NULL,
    requests integer NOT NULL,
    PRIMARY KEY (install_key, window_start)
);
)sql";

// One statement, so one transaction: the request is counted, and when within the limit the rows go in.
// The rows come as one array per column; the server reads them with unnest, far cheaper than taking a
// JSON document apart field by field.
constexpr const char* kStoreHead = R"sql(
WITH rate AS (
    INSERT INTO rate_windows AS w (install_key, window_start, requests) VALUES ($1, $2, 1)
    ON CONFLICT (install_key, window_start) DO UPDATE SET requests = w.requests + 1
    RETURNING requests
), ins AS (
    INSERT INTO events (id, day, time_ms, install_id, first_launch_ms, session, service, name, params, build)
    SELECT r.*, $13
    FROM unnest($4::text[], $5::date[], $6::bigint[], $7::text[], $8::bigint[], $9::text[], $10::text[],
                $11::text[], $12::jsonb[]) AS r
    WHERE (SELECT requests FROM rate) <= $3::integer
)sql";
constexpr const char* kStoreTail = R"sql(
    RETURNING 1
)
SELECT (SELECT requests FROM rate), (SELECT count(*) FROM ins)
)sql";
// Nearly every batch is new: a plain insert checks the key while adding it, where ON CONFLICT first
// looks it up, then inserts speculatively and confirms each row with a WAL record of its own (three
// records a row instead of two). A batch holding an id already stored fails as a whole, is rolled back,
// and goes again through the statement that skips stored ids.
const std::string kStoreNewSql = std::string(kStoreHead) + kStoreTail;
const std::string kStoreSkippingStoredSql =
    std::string(kStoreHead) + "    ON CONFLICT DO NOTHING" + kStoreTail;
const PgStatement kStoreNew = {"store_batch", kStoreNewSql.c_str()};
const PgStatement kStoreSkippingStored = {"store_batch_skipping_stored", kStoreSkippingStoredSql.c_str()};
constexpr PgStatement kForgetWindows = {"forget_windows",
                                        "DELETE FROM rate_windows WHERE window_start < $1::bigint"};
constexpr PgStatement kPing = {"ping", "SELECT 1"};

}  // namespace

std::unique_ptr<EventStore> EventStore::open(const std::string& url, std::string* error, int connections) {
    auto first = PgConnection::connect(url, error);
    if (!first) return nullptr;
    std::unique_ptr<EventStore> s(new EventStore(url));
    s->m_idle.push_back(std::move(first));
    // The rest now too, so that the first requests after a start do not each wait for a connection
    // (a password exchange costs milliseconds); one that fails opens when a request needs it.
    for (int i = 1; i < connections; ++i)
        if (auto c = PgConnection::connect(url, nullptr)) s->m_idle.push_back(std::move(c));
    return s;
}

EventStore::~EventStore() = default;

std::unique_ptr<PgConnection> EventStore::acquire(std::string* error) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto c = std::move(m_idle.back());
            m_idle.pop_back();
            return c;
        }
    }
    return PgConnection::connect(m_url, error);
}

void EventStore::release(std::unique_ptr<PgConnection> c) {
    if (!c || !c->healthy()) return;  // a lost connection is dropped; the next request opens a new one
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(c));
}

bool EventStore::ensureSchema(int64_t nowMs, int daysBack, int daysAhead, std::string* error) {
    auto c = acquire(error);
    if (!c) return false;
    PgResult r = c->script(std::string("BEGIN; ") + kSchemaLock + ";" + kSchema + "COMMIT;");
    if (!r.ok) {
        c->script("ROLLBACK");
        if (error) *error = "cannot create the schema: " + r.error;
        release(std::move(c));
        return false;
    }
    for (int d = -daysBack; d <= daysAhead; ++d) {
        const std::string from = IngestBatch::utcDay(nowMs + d * kDayMs);
        const std::string to = IngestBatch::utcDay(nowMs + (d + 1) * kDayMs);
        std::string table = "events_" + from;
        std::erase(table, '-');
        // Names and bounds come from our own clock, never from a request. A day whose events already
        // sit in events_default cannot get a partition; those stay where they are.
        PgResult p =
            c->script(fmt::format("BEGIN; {}; CREATE TABLE IF NOT EXISTS {} PARTITION OF events FOR VALUES "
                                  "FROM ('{}') TO ('{}'); COMMIT;",
                                  kSchemaLock, table, from, to));
        if (!p.ok) c->script("ROLLBACK");
    }
    release(std::move(c));
    return true;
}

StoreOutcome EventStore::store(const std::string& rateKey, const std::vector<EventRow>& rows,
                               const std::string& build, int64_t nowMs, int requestsPerMinute) {
    StoreOutcome out;
    const int64_t window = nowMs / kMinuteMs;
    PgArray ids, days, times, installs, firsts, sessions, services, names, params;
    for (const EventRow& row : rows) {
        ids.add(row.id);
        days.add(row.day);
        times.add(row.timeMs);
        installs.add(row.installId);
        firsts.add(row.firstLaunchMs);
        sessions.add(row.session);
        services.add(row.service);
        names.add(row.name);
        params.add(row.params);
    }
    const PgParams values = {rateKey,
                             std::to_string(window),
                             std::to_string(requestsPerMinute),
                             ids.text(),
                             days.text(),
                             times.text(),
                             installs.text(),
                             firsts.text(),
                             sessions.text(),
                             services.text(),
                             names.text(),
                             params.text(),
                             build};
    PgResult r = exec(kStoreNew, values);
    if (!r.ok && r.sqlState == kUniqueViolation) r = exec(kStoreSkippingStored, values);
    if (!r.ok || r.rows.empty()) {
        out.error = r.ok ? "no answer to the insert" : r.error;
        return out;
    }
    if (r.number(0, 0) > requestsPerMinute) {
        out.kind = StoreOutcome::Kind::RateLimited;
        const int64_t msLeft = (window + 1) * kMinuteMs - nowMs;
        out.retryAfterSeconds = static_cast<int>((msLeft + 999) / 1000);
        return out;
    }
    out.kind = StoreOutcome::Kind::Stored;
    out.stored = static_cast<size_t>(r.number(0, 1));
    return out;
}

PgResult EventStore::exec(const PgStatement& statement, const PgParams& params) {
    // A pooled connection may have died with a database restart: that costs one new connection and
    // one more try, not a failed request. A statement that failed on a live connection is not retried.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PgResult r;
        auto c = acquire(&r.error);
        if (!c) return r;
        r = c->exec(statement, params);
        const bool lost = !r.ok && !c->healthy();
        release(std::move(c));
        if (!lost || attempt == 1) return r;
    }
    return {};
}

void EventStore::forgetOldWindows(int64_t nowMs) {
    exec(kForgetWindows, {std::to_string(nowMs / kMinuteMs - 60)});
}

bool EventStore::healthy() {
    return exec(kPing, {}).ok;
}

}  // namespace te::collector
