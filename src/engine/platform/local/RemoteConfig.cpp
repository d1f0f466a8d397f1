/*
 * Fetches a JSON object over HTTP, holds it as the fetched set until activate() copies it over the
 * active set, and answers typed reads from the active set first and the defaults second. fetch()
 * decides under the lock whether to refuse, answer from the cached set or send a request; an
 * answer ends in finishAnswer(), which alone replaces the fetched set after start-up. Both sets
 * and the throttle end go to the cache file, if one is configured, and are read back by the
 * constructor. The service must be owned by a shared_ptr before a fetch sends a request, because
 * the pending request holds one to it.
 */
#include "engine/platform/local/RemoteConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Dispatcher.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/data/JsonBounds.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SignedFiles.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/WallClock.h"

namespace te {

namespace {

using json = nlohmann::json;

// Created on first use, so it does not depend on the order of static initialisation. The starting
// service has no address, so a fetch on it ends as Faulted.
std::shared_ptr<RemoteConfig>& sharedSlot() {
    static std::shared_ptr<RemoteConfig> s = std::make_shared<RemoteConfig>(RemoteConfig::Settings{});
    return s;
}

// The whole text as a number, or nullopt ("12abc", "" and "nan" do not read).
std::optional<double> readDouble(const std::string& s) {
    // Needed because strtod consumes nothing of an empty text, which would then pass the end check
    // below and read as 0.
    if (s.empty()) return std::nullopt;
    // strtod sets errno on a range error but never clears it, so an old value would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end check refuses trailing characters, ERANGE refuses texts such as "1e999", and
    // isfinite refuses "inf" and "nan". Leading spaces are skipped by strtod, so " 12" reads as
    // 12.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> readLong(const std::string& s) {
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed: "010" reads as 10, while "0x10" and "3.5" stop early and are refused by
    // the end check.
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
    return static_cast<int64_t>(v);
}

// A throttling server's wait, believed up to a week.
std::optional<int64_t> believedWait(std::optional<int64_t> seconds) {
    // 604800 seconds still passes; 604801 is dropped, and finishAnswer then uses the default
    // throttle time instead.
    if (seconds && *seconds > 7 * 24 * 3600) return std::nullopt;
    return seconds;
}

}  // namespace

// The reference is good until setShared() replaces the service, unless something else still owns
// the old one.
RemoteConfig& RemoteConfig::shared() {
    return *sharedSlot();
}

void RemoteConfig::setShared(std::shared_ptr<RemoteConfig> service) {
    sharedSlot() = service ? std::move(service) : std::make_shared<RemoteConfig>(Settings{});
}

RemoteConfig::RemoteConfig(Settings settings) : m_settings(std::move(settings)) {
    // The values activated on an earlier launch are readable from the start.
    loadCache();
}

// Workers use this object through a plain pointer, so they must end before the members are
// destroyed.
RemoteConfig::~RemoteConfig() {
    joinWorkers();
}

void RemoteConfig::checkAndFixDependencies(std::function<void(int)> done) {
    // Looks only at whether an address is configured; no request is sent.
    const int status = m_settings.address.empty() ? kNoAddress : kAvailable;
    Dispatcher::post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void RemoteConfig::setDefaults(std::map<std::string, json> defaults) {
    std::lock_guard lock(m_mutex);
    // Replaces the whole set rather than merging into it: keys missing from the new map lose their
    // default.
    m_defaults.clear();
    for (auto& [k, v] : defaults) m_defaults.emplace(k, std::move(v));
}

// Takes no lock itself, since activate() calls it while holding m_mutex, which is not recursive.
// The flag is set before reading, so a failed load is not tried again.
void RemoteConfig::loadCache() {
    if (m_cacheLoaded) return;
    m_cacheLoaded = true;
    if (m_settings.cacheFile.empty()) return;
    std::string why;
    std::optional<std::string> bytes = readFileBytes(m_settings.cacheFile, kMaxCacheBytes, &why);
    if (!bytes) {
        // No cache yet is the usual first start; any other refusal costs a fetch and is said.
        std::error_code ec;
        // symlink_status does not follow links, so a link to a missing file counts as present and
        // is reported.
        if (std::filesystem::exists(std::filesystem::symlink_status(m_settings.cacheFile, ec)))
            Log::warning("remote configuration: the cache {} {}; ignoring it and fetching afresh",
                         m_settings.cacheFile, why);
        return;
    }
    std::string parseError;
    const json j = parseJsonWithin(*bytes, kMaxJsonDepth, parseError);
    // Copies only fields of the expected type; anything else keeps its default of an empty object
    // or time 0.
    auto stored = [&](const char* key, Stored& into) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_object()) return;
        const json& s = j[key];
        if (s.contains("values") && s["values"].is_object()) into.values = s["values"];
        if (s.contains("timeMs") && s["timeMs"].is_number_integer()) into.timeMs = s["timeMs"].get<int64_t>();
    };
    if (!j.is_object()) {
        // A damaged cache costs one fetch, nothing more.
        Log::warning("remote configuration: the cache {} does not read ({}); fetching afresh",
                     m_settings.cacheFile, parseError.empty() ? "not a JSON object" : parseError);
        return;
    }
    stored("fetched", m_fetched);
    stored("active", m_active);
    if (j.contains("throttledEndTimeMs") && j["throttledEndTimeMs"].is_number_integer())
        m_info.throttledEndTimeMs = j["throttledEndTimeMs"].get<int64_t>();
    m_info.fetchTimeMs = m_fetched.timeMs;
    // The cache belongs to the address it came from: values of another server are not ours.
    if (!j.contains("address") || j["address"] != m_settings.address) m_fetched = m_active = Stored{};
}

// The address is stored beside the values so that loadCache() can tell whose they are. A failed
// write is only logged; the values in memory stay in use.
void RemoteConfig::saveCache() {
    if (m_settings.cacheFile.empty()) return;
    json j;
    j["address"] = m_settings.address;
    j["fetched"] = {{"values", m_fetched.values}, {"timeMs", m_fetched.timeMs}};
    j["active"] = {{"values", m_active.values}, {"timeMs", m_active.timeMs}};
    j["throttledEndTimeMs"] = m_info.throttledEndTimeMs;
    // Compact: indenting costs a space per level on every line, which a deeply nested answer turns
    // into a cache many times its size.
    const std::string text = j.dump();
    // loadCache() reads with the same limit, so a larger file would be refused at the next start.
    // Returning here keeps the previous file.
    if (text.size() > kMaxCacheBytes) {
        Log::warning(
            "remote configuration: the cache would take {} bytes, more than the {} kept; {} is left "
            "as it was and these values last this run only",
            text.size(), kMaxCacheBytes, m_settings.cacheFile);
        return;
    }
    if (WriteResult w = writeFileAtomically(m_settings.cacheFile, text); !w)
        Log::warning("remote configuration: the cache could not be written: {}", w.error());
}

// The end time counts only for Throttled; other failures leave an earlier throttle end as it is.
void RemoteConfig::fail(RemoteFailureReason reason, int64_t throttleEndMs) {
    m_info.lastFetchStatus = RemoteFetchStatus::Failure;
    m_info.lastFetchFailureReason = reason;
    if (reason == RemoteFailureReason::Throttled) m_info.throttledEndTimeMs = throttleEndMs;
}

void RemoteConfig::fetch(double cacheExpirationSeconds, std::function<void(RemoteTaskState)> done) {
    loadCache();
    // The date and time decide between cache and request: a replay must decide as the run did.
    const std::optional<json> clock = OutsideRecorder::outcome(
        "remote-config.clock", [] { return std::optional<json>(WallClock::nowMs()); });
    // Falls back to the real clock if the recorded outcome is absent or not an integer.
    const int64_t now = clock && clock->is_number_integer() ? clock->get<int64_t>() : WallClock::nowMs();
    // Workers never hold the service: its last owner must not be a worker, which cannot join itself.
    auto finish = [this, done](RemoteTaskState state) {
        // Queued rather than called directly, because the branches below use it while holding
        // m_mutex and `done` may call activate() or info(), which take that lock.
        onWorker([done, state] {
            if (done) done(state);
        });
    };
    {
        std::lock_guard lock(m_mutex);
        if (m_inFlight) {
            // The earlier fetch is still out: this one reports it as pending.
            m_info.lastFetchStatus = RemoteFetchStatus::Pending;
            finish(RemoteTaskState::Completed);
            return;
        }
        if (m_settings.address.empty()) {
            fail(RemoteFailureReason::Error);
            finish(RemoteTaskState::Faulted);
            return;
        }
        // Tested before the cache age, so while throttled even a fetch that fresh values could
        // answer fails. At the exact end time requests go out again. The end is passed back to
        // fail() because its default of 0 would lift the throttle.
        if (now < m_info.throttledEndTimeMs) {
            fail(RemoteFailureReason::Throttled, m_info.throttledEndTimeMs);
            finish(RemoteTaskState::Faulted);
            return;
        }
        const double ageMs = static_cast<double>(now - m_fetched.timeMs);
        // With an expiration of 3600, values ten minutes old pass as 600000 < 3600000 and no
        // request is sent; an expiration of 0 always asks. Time 0 means nothing was fetched, and a
        // negative age, after the clock was set back, also asks again.
        if (m_fetched.timeMs > 0 && ageMs >= 0 && ageMs < cacheExpirationSeconds * 1000.0) {
            m_info.lastFetchStatus = RemoteFetchStatus::Success;
            m_info.fetchTimeMs = m_fetched.timeMs;
            finish(RemoteTaskState::Completed);
            return;
        }
        // Set under the same lock as the checks, so two fetches cannot both get past them;
        // finishAnswer() clears it.
        m_inFlight = true;
        m_info.lastFetchStatus = RemoteFetchStatus::Pending;
    }
    // Counts requests for the values only; the signature request further down is not included.
    ++m_requests;
    HttpRequest request;
    request.url = m_settings.address;
    request.timeoutSeconds = m_settings.timeoutSeconds;
    request.headers.emplace_back("Accept", "application/json");
    // The client stops reading past the cap, so a hostile or broken server cannot fill memory.
    request.maxBodyBytes = kMaxAnswerBytes;
    // The captured `self` keeps the service alive until the answer comes, even if setShared()
    // replaces it meanwhile.
    HttpClient::shared().send(std::move(request), [this, self = shared_from_this(), done,
                                                   now](const HttpResponse& r) {
        // Keeps a copy of the response, because with a signature still to fetch it is used after
        // this callback has returned.
        auto finish = [this, self, done, now, r](std::string whyUnsigned) {
            onWorker([this, done, now, status = r.status, body = r.body, retry = believedWait(r.retryAfterSeconds()),
                      error = r.error, whyUnsigned = std::move(whyUnsigned)] {
                finishAnswer(status, body, retry, error, now, done, whyUnsigned);
            });
        };
        // An answer outside 200 to 299 goes on without a signature check, since finishAnswer()
        // rejects it by its status.
        if (!SignedFiles::required() || r.status < 200 || r.status > 299) return finish({});
        // The values count only with the team's signature beside them.
        HttpClient::shared().send(SignedFiles::signatureRequest(m_settings.address, m_settings.timeoutSeconds),
                                  [finish, body = r.body](const HttpResponse& s) {
                                      // A non-empty text is the reason for refusal; an empty one
                                      // lets the values through.
                                      finish(SignedFiles::checkAnswer(body, s));
                                  });
    });
}

// The checks run from transport to content, and only the last branch touches m_fetched, so every
// failure leaves the earlier values in place. nowMs is when the fetch began, so the age of the
// values and the throttle count from there.
void RemoteConfig::finishAnswer(int status, const std::string& body, std::optional<int64_t> retryAfter,
                                const std::string& transportError, int64_t nowMs,
                                const std::function<void(RemoteTaskState)>& done,
                                const std::string& whyUnsigned) {
    RemoteTaskState state = RemoteTaskState::Completed;
    {
        std::lock_guard lock(m_mutex);
        m_inFlight = false;
        if (status == 0) {
            Log::warning("remote configuration: no answer from {}: {}", m_settings.address, transportError);
            fail(RemoteFailureReason::Error);
            state = transportError == "cancelled" ? RemoteTaskState::Cancelled : RemoteTaskState::Faulted;
        } else if (status == 429) {
            // A Retry-After of 120 sets the end to nowMs + 120000. It is saved at once, so a
            // restart does not cut the wait short.
            const int64_t wait = retryAfter.value_or(m_settings.defaultThrottleSeconds);
            fail(RemoteFailureReason::Throttled, nowMs + wait * 1000);
            saveCache();
            state = RemoteTaskState::Faulted;
        } else if (status < 200 || status > 299) {
            Log::warning("remote configuration: {} answered HTTP {}", m_settings.address, status);
            fail(RemoteFailureReason::Error);
            state = RemoteTaskState::Faulted;
        } else if (body.size() > kMaxAnswerBytes) {  // a client that ignored the cap
            Log::warning("remote configuration: the answer of {} has {} bytes, more than the {} taken",
                         m_settings.address, body.size(), kMaxAnswerBytes);
            fail(RemoteFailureReason::Error);
            state = RemoteTaskState::Faulted;
        } else if (!whyUnsigned.empty()) {
            Log::warning("remote configuration: the answer of {} is refused, {}; the last good values stay",
                         m_settings.address, whyUnsigned);
            fail(RemoteFailureReason::Error);
            state = RemoteTaskState::Faulted;
        } else {
            std::string parseError;
            json j = parseJsonWithin(body, kMaxJsonDepth, parseError);
            if (!j.is_object()) {
                Log::warning(
                    "remote configuration: the answer of {} {}; it must be a JSON object of keys and values",
                    m_settings.address, parseError.empty() ? "is no object" : parseError);
                fail(RemoteFailureReason::Error);
                state = RemoteTaskState::Faulted;
            } else {
                // The time stored with the values is also what activate() compares to see whether
                // they are new.
                m_fetched.values = std::move(j);
                m_fetched.timeMs = nowMs;
                m_info.lastFetchStatus = RemoteFetchStatus::Success;
                // Overwrites the reason of an earlier failure, which would otherwise linger beside
                // a Success status.
                m_info.lastFetchFailureReason = RemoteFailureReason::Invalid;
                m_info.fetchTimeMs = nowMs;
                m_info.throttledEndTimeMs = 0;
                saveCache();
            }
        }
    }
    // Called after the lock is released, since `done` may call activate() or info(), and locking
    // m_mutex twice on one thread would hang.
    if (done) done(state);
}

bool RemoteConfig::activate() {
    std::lock_guard lock(m_mutex);
    loadCache();
    // Compares fetch times, not contents: a later fetch with identical values still activates and
    // returns true. Time 0 means there is nothing to activate.
    if (m_fetched.timeMs == 0 || m_fetched.timeMs == m_active.timeMs) return false;
    m_active = m_fetched;
    saveCache();
    return true;
}

RemoteConfigInfo RemoteConfig::info() const {
    std::lock_guard lock(m_mutex);
    return m_info;
}

// Returns a copy, so the caller holds nothing that a later activate() could replace. An active
// value wins over the default even if its type is unusable, in which case the numeric getters give
// 0.
std::optional<json> RemoteConfig::value(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_active.values.find(std::string(key)); it != m_active.values.end()) return *it;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return std::nullopt;
}

double RemoteConfig::getDouble(std::string_view key) const {
    const std::optional<json> v = value(key);
    if (!v) return 0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    // The text "2.5" gives 2.5, while "2.5x" gives 0.
    if (v->is_string()) return readDouble(v->get<std::string>()).value_or(0);
    return 0;
}

int64_t RemoteConfig::getLong(std::string_view key) const {
    const std::optional<json> v = value(key);
    if (!v) return 0;
    // The JSON library keeps non-negative whole numbers as unsigned, so one above INT64_MAX would
    // turn negative when converted; it gives 0 instead.
    if (v->is_number_integer())
        return v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX ? 0 : v->get<int64_t>();
    if (v->is_number_float()) {
        // Truncation goes toward zero: 3.9 gives 3 and -3.9 gives -3.
        const double d = v->get<double>();
        // Beyond ±2^63 the truncation has no 64-bit answer.
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<int64_t>(d) : 0;
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    // Texts are stricter than numbers: the text "3.5" gives 0, where the number 3.5 gives 3.
    if (v->is_string()) return readLong(v->get<std::string>()).value_or(0);
    return 0;
}

}  // namespace te
