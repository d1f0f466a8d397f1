#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace te {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 30.0f;
};

struct HttpResponse {
    int status = 0;      ///< 0 when no answer came (network error, time-out)
    std::string body;
    std::string error;   ///< transport error text when status is 0
    std::vector<std::pair<std::string, std::string>> headers;
    /// First header of that name (case-insensitive), or empty.
    std::string header(const std::string& name) const;
};

/// Sends HTTP requests off the main thread; the completion runs on the main thread (through the
/// Dispatcher, at the start of a frame).
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    /// Starts a request; `done` runs later on the main thread, exactly once.
    virtual void send(HttpRequest request, Completion done) = 0;

    /// The client the game uses (the platform's unless a test installed another).
    static HttpClient& shared();
    /// A new client over the platform's transport: libcurl on the desktop (CurlHttpClient.cpp),
    /// the browser's fetch in the page (web/FetchHttpClient.cpp).
    static std::shared_ptr<HttpClient> makePlatformClient();
    static void setShared(std::shared_ptr<HttpClient> client);
};

}  // namespace te
