#include "collector/CollectorServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "collector/EventStore.h"
#include "collector/IngestBatch.h"
#include "collector/PgConnection.h"
#include "collector/RequestLog.h"

namespace te::collector {

namespace {

using nlohmann::json;
constexpr const char* kKeyHeader = "X-Write-Key";
constexpr int kUnavailableRetrySeconds = 5;

// What a handler learnt about its request, for the log line the logger writes after the answer.
struct RequestNotes {
    std::chrono::steady_clock::time_point start{};
    json fields = json::object();
};
thread_local RequestNotes t_notes;

void answer(httplib::Response& res, int status, json body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& message) {
    t_notes.fields["error"] = message;
    answer(res, status, {{"error", message}});
}

}  // namespace

CollectorServer::CollectorServer(CollectorConfig config, EventSchema schema, WriteKeys keys, RequestLog& log)
    : m_config(std::move(config)),
      m_schema(std::move(schema)),
      m_keys(std::move(keys)),
      m_log(log),
      m_http(std::make_unique<httplib::Server>()) {}

CollectorServer::~CollectorServer() = default;

std::unique_ptr<CollectorServer> CollectorServer::create(CollectorConfig config, EventSchema schema,
                                                         WriteKeys keys, RequestLog& log,
                                                         std::string* error) {
    std::unique_ptr<CollectorServer> s(
        new CollectorServer(std::move(config), std::move(schema), std::move(keys), log));
    s->m_store = EventStore::open(s->m_config.databaseUrl, error, std::max(1, s->m_config.threads));
    if (!s->m_store) return nullptr;
    if (!s->m_store->ensureSchema(s->now(), s->m_config.partitionDaysBack, s->m_config.partitionDaysAhead,
                                  error))
        return nullptr;
    s->routes();
    return s;
}

int64_t CollectorServer::now() const {
    if (m_config.clock) return m_config.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int CollectorServer::bind() {
    // httplib listens with a queue of 5 connections; a burst of new ones (players after an outage, a
    // restarted collector, a load balancer opening its pool) overflowed it while the accepting thread
    // waited for the core, and each dropped connection cost its sender a second's retransmission.
    // The listening socket is the one httplib hands to the socket options while binding; listening
    // again on it only makes its queue longer.
    int listening = -1;
    m_http->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    const int port = m_config.port == 0
                         ? m_http->bind_to_any_port(m_config.host)
                         : (m_http->bind_to_port(m_config.host, m_config.port) ? m_config.port : -1);
    m_http->set_socket_options(httplib::default_socket_options);
    if (port > 0 && listening >= 0) ::listen(listening, SOMAXCONN);
    return port;
}

bool CollectorServer::listen() {
    return m_http->listen_after_bind();
}

void CollectorServer::stop() {
    m_http->stop();
}

bool CollectorServer::running() const {
    return m_http->is_running();
}

void CollectorServer::routes() {
    httplib::Server& http = *m_http;
    const int threads = std::max(1, m_config.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // httplib answers 413 itself for a body over the limit, before reading it.
    http.set_payload_max_length(m_schema.limits().batchBytes);
    // Answers are small and come after the whole body: without this, Nagle and delayed ACKs add 40 ms.
    http.set_tcp_nodelay(true);
    // A load balancer or a busy client sends many batches over one connection; closing it every few
    // requests would make each of them connect again (and on a busy core wait in the listen queue).
    http.set_keep_alive_max_count(100);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        t_notes = {};
        t_notes.start = std::chrono::steady_clock::now();
        // CORS: the page's origin may read every answer; others get no CORS headers and the browser
        // keeps the answer from their page.
        if (!m_config.allowOrigin.empty() && req.get_header_value("Origin") == m_config.allowOrigin) {
            res.set_header("Access-Control-Allow-Origin", m_config.allowOrigin);
            res.set_header("Vary", "Origin");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Options(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (m_config.allowOrigin.empty() || req.get_header_value("Origin") != m_config.allowOrigin)
            return refuse(res, 403,
                          "this origin may not send events; start the collector with --allow-origin");
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "POST, GET, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Write-Key");
        res.set_header("Access-Control-Max-Age", "600");
    });

    http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        if (m_store->healthy()) return answer(res, 200, {{"status", "ok"}});
        res.set_header("Retry-After", std::to_string(kUnavailableRetrySeconds));
        refuse(res, 503, "the database does not answer");
    });

    http.Post("/v1/batch", [this](const httplib::Request& req, httplib::Response& res) {
        t_notes.fields["bytes"] = req.body.size();
        if (!req.has_header(kKeyHeader))
            return refuse(res, 401, "missing X-Write-Key header: send the build's key");
        const auto build = m_keys.buildOf(req.get_header_value(kKeyHeader));
        if (!build) return refuse(res, 401, "X-Write-Key is not the key of any build");
        t_notes.fields["build"] = *build;

        IngestBatch batch = IngestBatch::read(req.body, m_schema);
        t_notes.fields["events"] = batch.events;
        if (batch.status != 200) return refuse(res, batch.status, batch.message);
        if (!batch.installId.empty()) t_notes.fields["install"] = batch.installId;

        const int64_t nowMs = now();
        StoreOutcome out =
            m_store->store(batch.rateKey, batch.rows, *build, nowMs, m_config.requestsPerMinute);
        switch (out.kind) {
            case StoreOutcome::Kind::Stored:
                t_notes.fields["stored"] = out.stored;
                answer(res, 200, {{"received", batch.events}, {"stored", out.stored}});
                break;
            case StoreOutcome::Kind::RateLimited:
                res.set_header("Retry-After", std::to_string(out.retryAfterSeconds));
                refuse(res, 429, "too many requests from this install; retry after the time in Retry-After");
                break;
            case StoreOutcome::Kind::Unavailable:
                res.set_header("Retry-After", std::to_string(kUnavailableRetrySeconds));
                t_notes.fields["database"] = out.error;
                refuse(res, 503, "the database is unavailable; the batch was not stored, send it again");
                break;
        }
        // Old rate windows go now and then, by whichever collector comes first.
        int64_t last = m_lastSweepMs.load();
        if (nowMs - last > 600'000 && m_lastSweepMs.compare_exchange_strong(last, nowMs))
            m_store->forgetOldWindows(nowMs);
    });

    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        json line = {
            {"method", req.method}, {"path", req.path}, {"status", res.status}, {"remote", req.remote_addr}};
        if (t_notes.start != std::chrono::steady_clock::time_point{}) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - t_notes.start);
            line["ms"] = static_cast<double>(us.count()) / 1000.0;
        }
        for (auto it = t_notes.fields.begin(); it != t_notes.fields.end(); ++it) line[it.key()] = *it;
        if (res.status == 413 && !line.contains("error")) line["error"] = "the body is over the batch limit";
        m_log.write(line);
        t_notes = {};
    });
}

}  // namespace te::collector
