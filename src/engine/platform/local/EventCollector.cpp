#include "engine/platform/local/EventCollector.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/local/EventOutbox.h"

namespace te {

struct EventCollector::State {
    double now = 0;
    double nextAttempt = 0;
    double backoff = 0;
    int failures = 0;
    bool inFlight = false;
    bool alive = true;
};

EventCollector::EventCollector(Scene&) : m_state(std::make_shared<State>()) {}

EventCollector::~EventCollector() {
    m_state->alive = false;
}

void EventCollector::configure(EventCollectorConfig config) {
    m_config = std::move(config);
    m_config.batchSize = std::max<size_t>(1, m_config.batchSize);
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

void EventCollector::onUpdate(float, float unscaledDt) {
    m_state->now += unscaledDt;
    if (m_config.url.empty() || m_state->inFlight || m_state->now < m_state->nextAttempt) return;
    sendBatch();
}

void EventCollector::sendBatch() {
    EventOutbox& outbox = m_outbox ? *m_outbox : EventOutbox::shared();
    auto batch = outbox.unsent(m_config.batchSize);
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
    req.body = nlohmann::ordered_json{{"events", events}}.dump();
    req.headers = {{"Content-Type", "application/json"}};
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
            state->nextAttempt = state->now;  // more may be waiting: go on at once
            return;
        }
        ++state->failures;
        state->backoff = state->backoff <= 0 ? cfg.retryInitialSeconds
                                             : std::min<double>(state->backoff * 2, cfg.retryMaxSeconds);
        state->nextAttempt = state->now + state->backoff;
        Log::warning("events: collector {} answered {} ({}); {} events kept, retry in {:.0f} s", cfg.url,
                     r.status, r.error, ids.size(), state->backoff);
    });
}

}  // namespace te
