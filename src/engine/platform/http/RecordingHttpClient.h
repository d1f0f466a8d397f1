#pragma once
#include <memory>

#include "engine/platform/HttpClient.h"

namespace te {

/// Passes every request to another client and records each answer on the "http" channel of the
/// OutsideRecorder as it reaches the game, numbered in the order the requests were sent.
class RecordingHttpClient : public HttpClient {
public:
    /// Channel name of HTTP answers in a recording.
    static constexpr const char* kChannel = "http";
    /// Records the answers of `inner`, which does the real work.
    explicit RecordingHttpClient(std::shared_ptr<HttpClient> inner);
    /// Sends through the inner client; the answer is recorded just before `done` runs.
    void send(HttpRequest request, Completion done) override;

private:
    std::shared_ptr<HttpClient> m_inner;
    long long m_nextId = 0;
};

}  // namespace te
