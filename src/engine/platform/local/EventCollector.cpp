#include "engine/platform/local/EventCollector.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/local/EventOutbox.h"

namespace te {

namespace {

// Answers that judge the batch's content (malformed, too large, an event the collector does not
// know): the same batch would get the same answer. 401/403 (a wrong key) are the build's fault and
// may be mended, so they are retried like an outage.
bool refusesTheBatchItself(int status) {
    return status == 400 || status == 413 || status == 422;
}

constexpr double kLongestRetryAfter = 3600.0;

// The collector's own reason, when its answer is the JSON {"error": "..."}; short either way.
std::string collectorError(const HttpResponse& r) {
    auto doc = nlohmann::json::parse(r.body, nullptr, false);
    std::string text = doc.is_object() && doc.contains("error") && doc["error"].is_string()
                           ? doc["error"].get<std::string>()
                           : r.body;
    if (text.size() > 200) text.resize(200);
    return text;
}

}  // namespace

struct EventCollector::State {
    double now = 0;
    double nextAttempt = 0;
    double backoff = 0;
    int failures = 0;
    size_t batchLimit = 0;  // events per request now: smaller while a refused batch is being split
    bool inFlight = false;
    bool alive = true;
};

EventCollector::EventCollector(Scene&) : m_state(std::make_shared<State>()) {}

EventCollector::~EventCollector() {
    // A completion still holding the State sees this and returns before touching the outbox.
    m_state->alive = false;
}

void EventCollector::configure(EventCollectorConfig config) {
    m_config = std::move(config);
    m_config.batchSize = std::max<size_t>(1, m_config.batchSize);
    m_state->batchLimit = m_config.batchSize;
    m_state->nextAttempt = m_state->now;
}

float EventCollector::secondsUntilNextAttempt() const {
    return static_cast<float>(std::max(0.0, m_state->nextAttempt - m_state->now));
}
bool EventCollector::inFlight() const {
    return m_state->inFlight;
}
int EventCollector::failures() const {
    return m_state->failures;
}

// The clock runs on unscaled time, so retry delays don't follow the game's speed. It advances even
// while a request is running or no URL is set.
void EventCollector::onUpdate(float, float unscaledDt) {
    m_state->now += unscaledDt;
    if (m_config.url.empty() || m_state->inFlight || m_state->now < m_state->nextAttempt) return;
    sendBatch();
}

void EventCollector::sendBatch() {
    EventOutbox& outbox = m_outbox ? *m_outbox : EventOutbox::shared();
    auto batch = outbox.unsent(std::clamp<size_t>(m_state->batchLimit, 1, m_config.batchSize));
    if (batch.empty()) {
        m_state->nextAttempt = m_state->now + m_config.intervalSeconds;
        return;
    }
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::vector<std::string> ids;
    for (auto& e : batch) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (auto& p : e.params) std::visit([&](auto& v) { params[p.name] = v; }, p.value);
        events.push_back({{"id", e.id},
                          {"time_ms", e.timeMs},
                          {"session", e.session},
                          {"service", e.service},
                          {"name", e.name},
                          {"params", params}});
        ids.push_back(e.id);
    }
    HttpRequest req;
    req.method = "POST";
    req.url = m_config.url;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (!m_config.installId.empty()) {
        body["install_id"] = m_config.installId;
        body["first_launch_ms"] = m_config.firstLaunchMs;
    }
    body["events"] = std::move(events);
    req.body = body.dump();
    req.headers = {{"Content-Type", "application/json"}};
    if (!m_config.writeKey.empty()) req.headers.emplace_back("X-Write-Key", m_config.writeKey);
    req.timeoutSeconds = m_config.timeoutSeconds;
    req.maxBodyBytes = kAnalyticsReplyCap;  // only the status is read; a huge reply is a fault

    m_state->inFlight = true;
    HttpClient& client = m_client ? *m_client : HttpClient::shared();
    auto state = m_state;
    const EventCollectorConfig cfg = m_config;
    EventOutbox* target = &outbox;
    client.send(std::move(req), [state, cfg, target, ids = std::move(ids)](const HttpResponse& r) {
        if (!state->alive) return;  // the scene went; the events stay unsent for the next run
        state->inFlight = false;
        if (r.status >= 200 && r.status < 300) {
            target->markSent(ids);
            state->failures = 0;
            state->backoff = 0;
            state->batchLimit = std::min(cfg.batchSize, state->batchLimit * 2);
            state->nextAttempt = state->now;  // more may be waiting: go on at once
            return;
        }
        if (refusesTheBatchItself(r.status)) {
            // Sending the same batch again would be refused again and hold back every later event:
            // split it until the refused events stand alone, and set those aside.
            state->nextAttempt = state->now;
            if (ids.size() > 1) {
                state->batchLimit = std::max<size_t>(1, ids.size() / 2);
                return;
            }
            target->markRefused(ids);
            Log::warning("events: collector {} refused event {} for good ({}: {}); it is not sent again",
                         cfg.url, ids.front(), r.status, collectorError(r));
            return;
        }
        ++state->failures;
        state->backoff = state->backoff <= 0 ? cfg.retryInitialSeconds
                                             : std::min<double>(state->backoff * 2, cfg.retryMaxSeconds);
        // A collector that says when to come back (429, 503) is believed, within reason.
        const double asked = static_cast<double>(r.retryAfterSeconds().value_or(0));
        const double wait = std::max(state->backoff, std::min(asked, kLongestRetryAfter));
        state->nextAttempt = state->now + wait;
        Log::warning("events: collector {} answered {} ({}); {} events kept, retry in {:.0f} s", cfg.url,
                     r.status, r.status == 0 ? r.error : collectorError(r), ids.size(), wait);
    });
}

}  // namespace te
