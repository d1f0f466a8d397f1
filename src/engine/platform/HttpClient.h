#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace te {

/// Answer-size caps for the game's callers, each fitting what the answer is for.
inline constexpr size_t kSettingsAnswerCap = 1u << 20;        ///< the settings file: 1 MiB
inline constexpr size_t kRemoteConfigAnswerCap = 256u << 10;  ///< the remote configuration: 256 KiB
inline constexpr size_t kAnalyticsReplyCap = 64u << 10;       ///< a collector's reply: 64 KiB

/// Whether `address` names an http:// or https:// resource, the only schemes the clients take.
inline bool isHttpAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 30.0f;
    /// Largest answer body accepted, in bytes after decompression, enforced while it arrives: a
    /// longer answer ends the transfer and completes with status 0 and an error. Each caller sets
    /// the cap of its purpose; the default suits a small reply.
    size_t maxBodyBytes = 64u << 10;
};

struct HttpResponse {
    int status = 0;  ///< 0 when no answer came (network error, time-out)
    std::string body;
    std::string error;  ///< transport error text when status is 0
    std::vector<std::pair<std::string, std::string>> headers;
    /// First header of that name (case-insensitive), or empty.
    std::string header(const std::string& name) const;
    /// Retry-After as whole seconds (the form a throttling server sends); nothing for another form
    /// (an HTTP date is not taken) or none. Each caller bounds what it believes.
    std::optional<int64_t> retryAfterSeconds() const;

    /// The error text of an answer over `cap` bytes.
    static std::string tooLargeError(size_t cap);
    /// Turns an answer whose body exceeds `cap` into that error (for clients that get the whole
    /// body at once: scripted and replayed answers obey the same caps as the network).
    void enforceCap(size_t cap);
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
