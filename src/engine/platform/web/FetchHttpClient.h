#pragma once
#include <memory>

#include "engine/platform/HttpClient.h"

namespace te {

/// HTTP in the page through the browser's fetch (emscripten_fetch): asynchronous on the main
/// thread, no worker. Only http and https addresses; the browser checks TLS and cross-origin rules.
/// The completion is posted to the Dispatcher, so it runs at the start of a frame as on the
/// desktop. An answer over the request's maxBodyBytes completes as too large (the browser has
/// downloaded it by then: fetch hands over no body before it is complete). Destroying the client
/// cancels what is still in flight: those completions report status 0 and the error "cancelled".
class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void send(HttpRequest request, Completion done) override;

    struct Transfer;

private:
    std::shared_ptr<struct FetchState> m;
};

}  // namespace te
