#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace te {

/// A recording HTTP client for tests: every request is kept; a request to a URL with a scripted
/// answer completes at the start of the next frame, any other waits until the test answers it.
class ScriptedHttpClient : public HttpClient {
public:
    /// Records the request; answers it (through the Dispatcher) when an answer is scripted.
    void send(HttpRequest request, Completion done) override;
    /// Answers every later request to exactly this URL with `response`.
    void respond(const std::string& url, HttpResponse response);
    /// Answers the oldest request still waiting; false when none waits.
    bool answerNext(HttpResponse response);
    /// Every request sent, in order.
    const std::vector<HttpRequest>& requests() const { return m_requests; }
    /// Requests still waiting for an answer.
    size_t waiting() const { return m_waiting.size(); }

private:
    struct Waiting {
        HttpRequest request;
        Completion done;
    };
    std::vector<HttpRequest> m_requests;
    std::vector<Waiting> m_waiting;
    std::map<std::string, HttpResponse> m_answers;
};

}  // namespace te
