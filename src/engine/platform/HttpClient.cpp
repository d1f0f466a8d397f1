/*
 * Holds the process-wide HTTP client and the helpers that read or limit a response. The client is
 * created on the first shared() call unless setShared() supplied one.
 */
#include "engine/platform/HttpClient.h"

#include <cctype>
#include <charconv>
#include <mutex>

namespace te {

namespace {
std::mutex g_sharedMutex;
std::shared_ptr<HttpClient>& sharedSlot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (equalsIgnoreCase(k, name)) return v;
    return {};
}

std::optional<int64_t> HttpResponse::retryAfterSeconds() const {
    const std::string v = header("Retry-After");
    int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // The whole value must be one non-negative number that fits: "120" gives 120, while "120s"
    // stops early at the "s" and gives nothing, as do "-5" and an overflow.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || seconds < 0) return std::nullopt;
    return seconds;
}

std::string HttpResponse::tooLargeError(size_t cap) {
    return "the answer is larger than " + std::to_string(cap) + " bytes";
}

void HttpResponse::enforceCap(size_t cap) {
    // A body of exactly `cap` bytes passes; one byte more resets the whole response, so status
    // becomes 0 and the headers go too.
    if (body.size() <= cap) return;
    *this = HttpResponse{};
    error = tooLargeError(cap);
}

HttpClient& HttpClient::shared() {
    std::lock_guard lock(g_sharedMutex);
    auto& slot = sharedSlot();
    // After setShared(nullptr) the slot is empty, so the next call makes a new platform client.
    if (!slot) slot = makePlatformClient();
    // The reference doesn't keep the client alive; don't hold it across a setShared() call, which
    // may destroy the client.
    return *slot;
}

void HttpClient::setShared(std::shared_ptr<HttpClient> client) {
    std::shared_ptr<HttpClient> old;
    {
        std::lock_guard lock(g_sharedMutex);
        old = std::exchange(sharedSlot(), std::move(client));
    }
    // The old client (and its worker thread) goes outside the lock.
}

}  // namespace te
