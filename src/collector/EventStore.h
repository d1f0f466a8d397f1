#pragma once
// The events in PostgreSQL. Table `events` is partitioned by the event's own UTC day; its primary key
// (id, day) is as unique as the id alone, because an event's day comes from its own time and a batch
// sent again carries the same times, so a repeated id always lands in the same partition and is
// dropped there (ON CONFLICT DO NOTHING). Events of days without a partition go to events_default.
// Rate-limit counts live in the database too, so that any number of collectors share them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "collector/PgConnection.h"

namespace te::collector {

struct EventRow;

struct StoreOutcome {
    enum class Kind { Stored, RateLimited, Unavailable };
    Kind kind = Kind::Unavailable;
    size_t stored = 0;  ///< new rows (the rest were stored before)
    int retryAfterSeconds = 0;
    std::string error;  ///< why the database could not take the batch
};

class EventStore {
public:
    /// Opens `connections` connections to the database (one per worker thread that will use it); null
    /// with `error` set when not even one opens.
    static std::unique_ptr<EventStore> open(const std::string& url, std::string* error, int connections = 1);
    ~EventStore();

    /// Creates the tables and indexes when missing and the day partitions from `daysBack` days ago to
    /// `daysAhead` days ahead (UTC, from `nowMs`). Safe to run from several collectors at once.
    bool ensureSchema(int64_t nowMs, int daysBack, int daysAhead, std::string* error);
    /// Stores a batch of rows (IngestBatch::rows) in one transaction, counting the request against
    /// `rateKey`'s window of the current minute first; committed when it returns Stored.
    StoreOutcome store(const std::string& rateKey, const std::vector<EventRow>& rows,
                       const std::string& build, int64_t nowMs, int requestsPerMinute);
    /// Deletes rate windows older than an hour.
    void forgetOldWindows(int64_t nowMs);
    /// True when the database answers.
    bool healthy();

private:
    explicit EventStore(std::string url) : m_url(std::move(url)) {}
    std::unique_ptr<PgConnection> acquire(std::string* error);
    PgResult exec(const PgStatement& statement, const PgParams& params);
    void release(std::unique_ptr<PgConnection> c);

    std::string m_url;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<PgConnection>> m_idle;  // one per worker thread in the steady state
};

}  // namespace te::collector
