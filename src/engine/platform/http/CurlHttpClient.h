#pragma once
#include <chrono>
#include <memory>

#include "engine/platform/HttpClient.h"

namespace te {

/// HTTP over libcurl on one worker thread that runs every transfer at once (curl's multi interface).
/// Only http and https are allowed, redirects included; TLS peers and host names are verified.
/// Completions are posted to the main thread through the Dispatcher. Destroying the client cancels
/// what is still in flight: those completions report status 0 and the error "cancelled".
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    /// Queues the request for the worker thread; `done` is posted once it finishes.
    void send(HttpRequest request, Completion done) override;
    /// Requests sent whose completion has not been posted yet.
    size_t inFlight() const;
    /// Blocks until every request sent so far has posted its completion, or `limit` passes; true
    /// when none is left. For tests and orderly shutdown; the game never blocks on the network.
    bool waitForCompletions(std::chrono::milliseconds limit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace te
