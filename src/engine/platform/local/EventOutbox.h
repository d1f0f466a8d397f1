#pragma once
// The analytics outbox: every event of the attribution and product analytics layers is appended
// to one SQLite table in the data folder, so that nothing is lost offline. An EventCollector sends
// the unsent ones in batches when a collector address is configured.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/sqlite/SqliteDb.h"

namespace te {

/// One recorded event.
struct OutboxEvent {
    int64_t seq = 0;      ///< order of recording
    std::string id;       ///< unique: lets a collector recognise a batch sent twice
    int64_t timeMs = 0;   ///< Unix milliseconds (WallClock)
    std::string session;  ///< the process run that recorded it
    std::string service;  ///< "attribution" or "analytics"
    std::string name;
    std::vector<EventParam> params;
    bool sent = false;
    /// One line for `tessera events`: UTC time, service, name, then the parameters as name=value.
    std::string line() const;
};

class EventOutbox : public AnalyticsLog {
public:
    /// The outbox the game writes to; in memory until open() is called.
    static EventOutbox& shared();

    EventOutbox();
    /// Opens (or creates) "events.db" in dataDir. On failure the outbox stays in memory and
    /// `error` says why.
    /// The SQL that makes the store's tables (a replay restores a recorded store into them).
    static const char* schemaSql();
    bool open(const std::string& dataDir, std::string* error = nullptr, std::string* notice = nullptr);
    /// Opens an existing "events.db" only to read it (tools): creates nothing, and a damaged file is
    /// reported in `error` and left as it is.
    bool openToRead(const std::string& dataDir, std::string* error);
    /// Back to a fresh in-memory outbox.
    void close();
    /// Path of the database, or ":memory:".
    const std::string& path() const { return m_db.path(); }

    /// Records an event now; returns its id.
    std::string append(std::string_view service, std::string_view name,
                       std::vector<EventParam> params = {}) override;
    /// The last n events (all when n is 0), oldest first.
    std::vector<OutboxEvent> tail(size_t n = 0);
    /// Up to `max` unsent events, oldest first.
    std::vector<OutboxEvent> unsent(size_t max);
    /// Marks these ids as delivered.
    void markSent(const std::vector<std::string>& ids);
    /// Marks these ids as refused for good by the collector (malformed for it): never sent again,
    /// kept for `tessera events` until pruned like delivered ones.
    void markRefused(const std::vector<std::string>& ids);
    size_t count();
    size_t unsentCount();

    /// This run's session id (random, fixed for the life of the process).
    const std::string& sessionId() const { return m_session; }
    /// Most events kept; beyond it the oldest sent ones go first, then the oldest unsent (a tenth
    /// of the capacity at a time, so that pruning is rare).
    void setCapacity(size_t maxEvents) { m_capacity = maxEvents; }

private:
    bool createSchema();
    void mark(const std::vector<std::string>& ids, int state);
    void prune();
    std::vector<OutboxEvent> query(std::string_view sql, int64_t arg);

    SqliteDb m_db;
    SqliteStatement m_insert;  // prepared once per connection: appends are the hot path
    std::string m_session;
    uint64_t m_counter = 0;
    size_t m_capacity = 10000;
    size_t m_count = 0;  // rows in the table, kept so that appends need no count query
};

}  // namespace te
