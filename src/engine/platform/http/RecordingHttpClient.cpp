/*
 * Wraps another client: send numbers each request and passes inward a completion that writes the
 * answer as JSON to the recorder, then calls the caller's own. ReplayHttpClient counts its sends
 * from 0 in the same way, so the id alone pairs a recorded answer with its request.
 */
#include "engine/platform/http/RecordingHttpClient.h"

#include "engine/platform/OutsideRecorder.h"

namespace te {

RecordingHttpClient::RecordingHttpClient(std::shared_ptr<HttpClient> inner) : m_inner(std::move(inner)) {}

void RecordingHttpClient::send(HttpRequest request, Completion done) {
    const long long id = m_nextId++;
    // Copied out here because the request is moved into the inner client below.
    nlohmann::json head{{"id", id}, {"method", request.method}, {"url", request.url}};
    m_inner->send(
        std::move(request), [head = std::move(head), done = std::move(done)](const HttpResponse& r) {
            nlohmann::json v = head;
            v["status"] = r.status;
            v["body"] = OutsideRecorder::bytesToJson(r.body);
            if (!r.error.empty()) v["error"] = OutsideRecorder::bytesToJson(r.error);
            nlohmann::json headers = nlohmann::json::array();
            for (const auto& [k, val] : r.headers)
                headers.push_back({OutsideRecorder::bytesToJson(k), OutsideRecorder::bytesToJson(val)});
            v["headers"] = std::move(headers);
            OutsideRecorder::record(kChannel, v);
            if (done) done(r);
        });
}

}  // namespace te
