#pragma once
// Sends the outbox's unsent events to a collector as JSON batches. An event is marked sent only
// after a 2xx answer; any other answer or no answer keeps it and retries later with back-off, so a
// collector that is down, slow or failing loses nothing. A batch sent again carries the same ids.
#include <memory>
#include <string>

#include "engine/core/SceneSystem.h"
#include "engine/platform/EventUpload.h"

namespace te {

class Scene;
class HttpClient;
class EventOutbox;

class EventCollector : public SceneSystem, public EventUpload {
public:
    explicit EventCollector(Scene& scene);
    ~EventCollector() override;

    /// Starts (or changes) uploading; the first batch goes on the next frame.
    void configure(EventCollectorConfig config) override;
    const EventCollectorConfig& config() const { return m_config; }
    /// The HTTP client to use (tests); by default HttpClient::shared().
    void setClient(std::shared_ptr<HttpClient> client) { m_client = std::move(client); }
    /// The outbox to read (tests); by default EventOutbox::shared().
    void setOutbox(EventOutbox* outbox) { m_outbox = outbox; }

    /// Real-clock seconds until the next attempt (0 when due).
    float secondsUntilNextAttempt() const;
    bool inFlight() const;
    /// Consecutive failed attempts since the last success.
    int failures() const;

    void onUpdate(float dt, float unscaledDt) override;

private:
    struct State;
    void sendBatch();
    EventCollectorConfig m_config;
    std::shared_ptr<HttpClient> m_client;
    EventOutbox* m_outbox = nullptr;
    std::shared_ptr<State> m_state;  // shared with completions that may outlive the scene
};

}  // namespace te
