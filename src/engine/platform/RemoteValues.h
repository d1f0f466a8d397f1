#pragma once
// What the game's remote tuning asks of a remote-configuration service: check it can work, register
// defaults, fetch (through a cache), read the fetch's outcome and the values. src/app installs the
// implementation; until then the service reports no address and every fetch fails (a scene built
// without the app).
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace te {

/// The last fetch's outcome.
enum class RemoteFetchStatus { Success = 0, Failure = 1, Pending = 2 };
/// Why the last fetch failed.
enum class RemoteFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
/// How a fetch task ended.
enum class RemoteTaskState { Completed = 0, Faulted = 1, Cancelled = 2 };

/// What the service knows about its last fetch.
struct RemoteConfigInfo {
    RemoteFetchStatus lastFetchStatus = RemoteFetchStatus::Failure;
    RemoteFailureReason lastFetchFailureReason = RemoteFailureReason::Invalid;  ///< Invalid: never failed
    int64_t throttledEndTimeMs = 0;  ///< Unix ms until which fetches are refused; 0 when not throttled
    int64_t fetchTimeMs = 0;         ///< Unix ms of the values last fetched; 0 when none
};

class RemoteValues {
public:
    /// Dependency status: 0 available; 1 no address configured.
    static constexpr int kAvailable = 0, kNoAddress = 1;

    virtual ~RemoteValues() = default;

    /// The service the game uses: the installed one, else one without an address.
    static RemoteValues& current();
    /// Makes `find` the way current() reaches the service; null goes back to one without an address.
    static void install(RemoteValues& (*find)());

    /// Checks that the service can work; `done(status)` runs on the main thread in the next frame.
    virtual void checkAndFixDependencies(std::function<void(int status)> done) = 0;
    /// The values keys read while the service defines none (numbers, texts or true/false).
    virtual void setDefaults(std::map<std::string, nlohmann::json> defaults) = 0;
    /// Fetches unless the cached values are younger than `cacheExpirationSeconds`; `done` may run on
    /// a worker thread, so it may only log, read info() and hand work to the main thread.
    virtual void fetch(double cacheExpirationSeconds, std::function<void(RemoteTaskState)> done) = 0;
    /// Makes the fetched values the active ones; false when they already were (or none exist). Any thread.
    virtual bool activate() = 0;
    /// The last fetch's status, failure reason, throttle end and fetch time. Any thread.
    virtual RemoteConfigInfo info() const = 0;
    /// The value of `key` as a double (0 when missing or not a number).
    virtual double getDouble(std::string_view key) const = 0;
    /// The value of `key` as a 64-bit integer (0 when missing or not a whole number).
    virtual int64_t getLong(std::string_view key) const = 0;
};

}  // namespace te
