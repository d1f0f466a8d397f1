#pragma once
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/HttpClient.h"

namespace te {

/// Answers requests from a recording and never touches the network: request number n gets the
/// answer recorded for request n, in the frame the recording delivered it. A request the recording
/// never answered waits forever, as it did then.
class ReplayHttpClient : public HttpClient {
public:
    /// Keeps the request until its recorded answer is due.
    void send(HttpRequest request, Completion done) override;
    /// Hands every recorded answer due by now to its request (through the Dispatcher, so it runs
    /// at the start of the next frame); the replayer calls it before each frame.
    void deliverDue();
    /// Requests whose URL or method differed from the recording's (the replay diverged).
    int mismatches() const { return m_mismatches; }
    /// Requests still waiting for an answer.
    size_t waiting() const { return m_waiting.size(); }

private:
    struct Waiting {
        HttpRequest request;
        Completion done;
    };
    void answer(Waiting w, const nlohmann::json& recorded);

    long long m_nextId = 0;
    int m_mismatches = 0;
    std::map<long long, Waiting> m_waiting;
    std::map<long long, nlohmann::json> m_early;  // answers due before the game sent their request
};

}  // namespace te
