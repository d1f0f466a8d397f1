#pragma once
// The remote-configuration service: one HTTP GET of a JSON object of keys and values from a
// configured address, kept in a cache file with its fetch time. A fetch younger than the cache
// expiration is answered from the cache without a request; an answer 429 with Retry-After throttles
// every fetch until then. Values become visible only when activated, and a key the service does not
// define reads its registered default.
//
// Threads: a fetch's completion runs on a worker thread of the service (as the platform's real
// services do), so it may only log, read the status and activate; it hands anything that touches
// the scene to the main thread through the Dispatcher. The service joins that worker at the start
// of the frame after the answer arrived and runs what it handed over right there, so the frame in
// which fetched values are applied depends only on when the answer came, not on thread timing.
// The page has no threads: there the completion itself runs at that frame's start
// (platform/web/WebRemoteConfigWorker.cpp, chosen at build time).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/RemoteValues.h"

namespace te {

class RemoteConfig : public RemoteValues, public std::enable_shared_from_this<RemoteConfig> {
public:
    /// The largest answer taken (counted unpacked); a bigger one ends its transfer and fails the
    /// fetch as an error.
    static constexpr size_t kMaxAnswerBytes = kRemoteConfigAnswerCap;
    /// The largest cache file written or read: the fetched and the active answer, with room to spare.
    static constexpr size_t kMaxCacheBytes = 3 * kMaxAnswerBytes;

    struct Settings {
        std::string address;          ///< http(s) address of the JSON object; empty: no service
        std::string cacheFile;        ///< where fetched and active values live; empty: memory only
        float timeoutSeconds = 10;    ///< a fetch that takes longer fails as an error
        int64_t defaultThrottleSeconds = 60;  ///< a 429 without a readable Retry-After
    };

    /// The service the game uses (an unconfigured one until setShared()).
    static RemoteConfig& shared();
    /// Replaces the shared service; null goes back to an unconfigured one.
    static void setShared(std::shared_ptr<RemoteConfig> service);

    explicit RemoteConfig(Settings settings);
    /// Waits for a completion still running on the worker thread.
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    const Settings& settings() const { return m_settings; }

    /// Checks that the service can work; `done(status)` runs on the main thread in the next frame.
    void checkAndFixDependencies(std::function<void(int status)> done) override;
    /// The values keys read while the service defines none (numbers, texts or true/false).
    void setDefaults(std::map<std::string, nlohmann::json> defaults) override;
    /// Fetches unless the cached values are younger than `cacheExpirationSeconds`; `done` runs on
    /// the service's worker thread once the last fetch status says how it went.
    void fetch(double cacheExpirationSeconds, std::function<void(RemoteTaskState)> done) override;
    /// Makes the fetched values the active ones; false when they already were (or none exist).
    bool activate() override;
    /// The last fetch's status, failure reason, throttle end and fetch time. Any thread.
    RemoteConfigInfo info() const override;

    /// The active value of `key`, else its default, else nullopt.
    std::optional<nlohmann::json> value(std::string_view key) const;
    /// The value as a double: a number as it is, a text that reads wholly as a number, true as 1;
    /// 0 for anything else and for a missing key.
    double getDouble(std::string_view key) const override;
    /// The value as a 64-bit integer: a whole number as it is, a fractional one truncated, a text
    /// that reads wholly as a whole number; 0 for anything else and for a missing key.
    int64_t getLong(std::string_view key) const override;

    /// HTTP requests sent so far (tests check that a fresh cache sends none).
    int requestsSent() const { return m_requests; }

private:
    struct Stored {
        nlohmann::json values = nlohmann::json::object();
        int64_t timeMs = 0;
    };
    void loadCache();
    void saveCache();  // under m_mutex
    // Runs `work` on a worker thread; the next frame's start joins it and runs what it dispatched.
    void onWorker(std::function<void()> work);
    void joinWorkers();
    void finishAnswer(int status, const std::string& body, std::optional<int64_t> retryAfter,
                      const std::string& transportError, int64_t nowMs,
                      const std::function<void(RemoteTaskState)>& done, const std::string& whyUnsigned);
    void fail(RemoteFailureReason reason, int64_t throttleEndMs = 0);  // under m_mutex

    Settings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, nlohmann::json, std::less<>> m_defaults;
    Stored m_fetched, m_active;
    RemoteConfigInfo m_info;
    bool m_cacheLoaded = false;
    bool m_inFlight = false;
    int m_requests = 0;
    std::vector<std::thread> m_workers;  // main thread only
};

}  // namespace te
