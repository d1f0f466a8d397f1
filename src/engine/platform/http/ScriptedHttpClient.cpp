/*
 * Stands in for the network in tests. send() logs the request, then either posts the answer
 * scripted for its URL or queues the request until answerNext() takes it, oldest first. Both ways
 * apply the request's size cap and complete through the Dispatcher.
 */
#include "engine/platform/http/ScriptedHttpClient.h"

#include "engine/core/Dispatcher.h"

namespace te {

void ScriptedHttpClient::send(HttpRequest request, Completion done) {
    m_requests.push_back(request);
    auto it = m_answers.find(request.url);
    if (it == m_answers.end()) {
        m_waiting.push_back({std::move(request), std::move(done)});
        return;
    }
    // Copied, because the scripted answer stays in place for later requests to the same URL.
    HttpResponse r = it->second;
    r.enforceCap(request.maxBodyBytes);
    Dispatcher::post([done = std::move(done), r = std::move(r)] {
        if (done) done(r);
    });
}

void ScriptedHttpClient::respond(const std::string& url, HttpResponse response) {
    // Replaces an earlier answer for this URL; requests already in m_waiting stay there until
    // answerNext().
    m_answers[url] = std::move(response);
}

bool ScriptedHttpClient::answerNext(HttpResponse response) {
    if (m_waiting.empty()) return false;
    Waiting w = std::move(m_waiting.front());
    m_waiting.erase(m_waiting.begin());
    response.enforceCap(w.request.maxBodyBytes);
    Dispatcher::post([done = std::move(w.done), r = std::move(response)] {
        if (done) done(r);
    });
    return true;
}

}  // namespace te
