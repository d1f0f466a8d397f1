/*
 * Plays recorded HTTP answers back to the requests the game makes now, pairing them by send order.
 * Either side can come first: a request without its answer waits in m_waiting, and an answer
 * without its request waits in m_early. When both are there, answer() rebuilds the response and
 * posts the completion through the Dispatcher, so no caller gets its answer from inside send().
 */
#include "engine/platform/http/ReplayHttpClient.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/http/RecordingHttpClient.h"

namespace te {

namespace {
// Recordings come from files: a field of the wrong type reads as missing instead of throwing.
std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
}
// Returns the fallback for a missing key and also for a value that is not an integer, such as
// 200.0 or "200".
long long number(const nlohmann::json& j, const char* key, long long fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<long long>() : fallback;
}
}  // namespace

void ReplayHttpClient::send(HttpRequest request, Completion done) {
    const long long id = m_nextId++;
    Waiting w{std::move(request), std::move(done)};
    if (auto it = m_early.find(id); it != m_early.end()) {
        // The replay is running behind the recording; answer at once rather than never.
        nlohmann::json recorded = std::move(it->second);
        m_early.erase(it);
        answer(std::move(w), recorded);
        return;
    }
    m_waiting.emplace(id, std::move(w));
}

void ReplayHttpClient::deliverDue() {
    while (auto v = OutsideRecorder::replay(RecordingHttpClient::kChannel)) {
        if (!v->is_object()) continue;
        // Ids count from 0, so the fallback -1 matches no waiting request.
        const long long id = number(*v, "id", -1);
        auto it = m_waiting.find(id);
        if (it == m_waiting.end()) {
            m_early[id] = std::move(*v);
            continue;
        }
        Waiting w = std::move(it->second);
        m_waiting.erase(it);
        answer(std::move(w), *v);
    }
}

void ReplayHttpClient::answer(Waiting w, const nlohmann::json& recorded) {
    const std::string url = text(recorded, "url");
    const std::string method = text(recorded, "method");
    // A mismatch is counted and logged but does not stop the delivery: the request still gets the
    // answer recorded under its number.
    if (url != w.request.url || method != w.request.method) {
        ++m_mismatches;
        Log::warning("Replay diverged: HTTP request {} is {} {} now but was {} {} when recorded",
                     number(recorded, "id", -1), w.request.method, w.request.url, method, url);
    }
    HttpResponse r;
    r.status = static_cast<int>(number(recorded, "status", 0));
    if (recorded.contains("body")) r.body = OutsideRecorder::bytesFromJson(recorded["body"]);
    if (recorded.contains("error")) r.error = OutsideRecorder::bytesFromJson(recorded["error"]);
    if (recorded.contains("headers") && recorded["headers"].is_array())
        for (const auto& h : recorded["headers"])
            if (h.is_array() && h.size() == 2)
                r.headers.emplace_back(OutsideRecorder::bytesFromJson(h[0]),
                                       OutsideRecorder::bytesFromJson(h[1]));
    // The cap comes from the request made now, so an answer that fitted when it was recorded can
    // still turn into the too-large error.
    r.enforceCap(w.request.maxBodyBytes);
    Dispatcher::post([done = std::move(w.done), r = std::move(r)] {
        if (done) done(r);
    });
}

}  // namespace te
