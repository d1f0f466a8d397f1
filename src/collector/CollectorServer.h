#pragma once
// The HTTP endpoint of tessera-collector:
//   POST /v1/batch   the game's batches (X-Write-Key: the build's key) → 200 {"received", "stored"}
//                    only once the rows are committed; 400 bad event, 401 key, 413 too large,
//                    429 + Retry-After over the install's rate, 503 + Retry-After database down
//   OPTIONS *        CORS preflight for the configured page origin
//   GET /healthz     200 when the database answers, else 503
// It keeps no state of its own: every count and row is in the database, so any number of collectors
// can run behind one load balancer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "collector/EventSchema.h"
#include "collector/WriteKeys.h"

namespace httplib {
class Server;
}

namespace te::collector {

class EventStore;
class RequestLog;

struct CollectorConfig {
    std::string host = "127.0.0.1";
    int port = 0;                ///< 0 = any free port
    std::string databaseUrl;     ///< postgresql://…
    std::string allowOrigin;     ///< the web page's origin allowed by CORS; empty = none
    int requestsPerMinute = 20;  ///< per install
    int threads = 8;             ///< worker threads (an open keep-alive connection holds one), each with
                                 ///< a database connection opened at start
    int partitionDaysBack = 7;   ///< day partitions made at start, around today
    int partitionDaysAhead = 7;
    std::function<int64_t()> clock;  ///< Unix ms; the wall clock unless a test sets it
};

class CollectorServer {
public:
    /// Connects to the database and creates what is missing there; null with `error` set when it cannot.
    static std::unique_ptr<CollectorServer> create(CollectorConfig config, EventSchema schema, WriteKeys keys,
                                                   RequestLog& log, std::string* error);
    ~CollectorServer();

    /// Binds the address; returns the port, or -1 when it cannot be bound.
    int bind();
    /// Answers requests until stop() (blocks).
    bool listen();
    /// Makes listen() return; safe from any thread, also before listen() started.
    void stop();
    bool running() const;

private:
    CollectorServer(CollectorConfig config, EventSchema schema, WriteKeys keys, RequestLog& log);
    void routes();
    int64_t now() const;

    CollectorConfig m_config;
    EventSchema m_schema;
    WriteKeys m_keys;
    RequestLog& m_log;
    std::unique_ptr<EventStore> m_store;
    std::unique_ptr<httplib::Server> m_http;
    std::atomic<int64_t> m_lastSweepMs{0};
};

}  // namespace te::collector
