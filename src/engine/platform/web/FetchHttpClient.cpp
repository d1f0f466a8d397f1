/*
 * Sends requests through the browser's fetch and hands the answers to the Dispatcher. send()
 * allocates a Transfer that lives until finished() deletes it, even when the client is destroyed
 * first. FetchState lists the transfers in flight without owning them, and each transfer's weak
 * link to it tells finished() whether the client still exists.
 */
#include "engine/platform/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Dispatcher.h"

namespace te {

std::shared_ptr<HttpClient> HttpClient::makePlatformClient() {
    return std::make_shared<FetchHttpClient>();
}

struct FetchState {
    std::set<FetchHttpClient::Transfer*> inFlight;
};

// Holds what the fetch points to, so it must outlive the call to send(). The request must not
// change once headers is filled, or those pointers would dangle.
struct FetchHttpClient::Transfer {
    std::weak_ptr<FetchState> owner;
    HttpRequest request;
    Completion done;
    std::vector<const char*> headers;  // name, value, ..., nullptr: pointers into request.headers
};

namespace {

bool allowedScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void post(HttpClient::Completion done, HttpResponse response) {
    Dispatcher::post([done = std::move(done), response = std::move(response)] { done(response); });
}

// Copies status, body and headers out of the fetch, so it must run before emscripten_fetch_close
// frees them. Status 0 means that no HTTP answer came.
HttpResponse responseOf(emscripten_fetch_t* f) {
    HttpResponse r;
    r.status = f->status;
    if (f->data && f->numBytes > 0) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    if (r.status == 0) r.error = f->statusText[0] ? f->statusText : "no answer (network error or time-out)";
    const size_t length = emscripten_fetch_get_response_headers_length(f);
    if (length > 0) {
        std::string raw(length + 1, '\0');
        emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
        if (char** kv = emscripten_fetch_unpack_response_headers(raw.c_str())) {
            for (char** p = kv; p[0] && p[1]; p += 2) r.headers.emplace_back(p[0], p[1]);
            emscripten_fetch_free_unpacked_response_headers(kv);
        }
    }
    return r;
}

// Both outcomes end here: fetch calls onerror for answers outside 2xx too, with their status.
void finished(emscripten_fetch_t* f) {
    auto* t = static_cast<FetchHttpClient::Transfer*>(f->userData);
    HttpResponse r = responseOf(f);
    emscripten_fetch_close(f);
    // The browser hands the body over whole: the cap is applied to what it kept.
    r.enforceCap(t->request.maxBodyBytes);
    if (auto owner = t->owner.lock()) {
        // Leaves the set before the delete below, so the client's destructor cannot meet a dead
        // pointer. Without an owner, the destructor has already posted the completion.
        owner->inFlight.erase(t);
        post(std::move(t->done), std::move(r));
    }
    delete t;
}

}  // namespace

FetchHttpClient::FetchHttpClient() : m(std::make_shared<FetchState>()) {}

FetchHttpClient::~FetchHttpClient() {
    // The browser may still answer; the transfers then find no owner and are dropped quietly.
    for (Transfer* t : m->inFlight) {
        HttpResponse r;
        r.error = "cancelled";
        post(std::move(t->done), std::move(r));
        t->owner.reset();
    }
    m->inFlight.clear();
}

void FetchHttpClient::send(HttpRequest request, Completion done) {
    if (!allowedScheme(request.url)) {
        HttpResponse r;
        r.error = "only http and https addresses are allowed: " + request.url;
        post(std::move(done), std::move(r));
        return;
    }
    auto* t = new Transfer{m, std::move(request), std::move(done), {}};
    // The pointers are taken only after the request has moved into t: moving a short string can
    // change the address of its characters.
    for (const auto& [name, value] : t->request.headers) {
        t->headers.push_back(name.c_str());
        t->headers.push_back(value.c_str());
    }
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init has zeroed the struct, so copying at most one byte less than the array leaves a
    // terminator.
    std::strncpy(attr.requestMethod, t->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeoutSeconds * 1000.0f);
    attr.requestHeaders = t->headers.data();
    if (!t->request.body.empty()) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.userData = t;
    attr.onsuccess = finished;
    attr.onerror = finished;
    // Listed before the fetch starts, so that a callback during the call finds the entry to erase
    // and no deleted transfer stays in the set.
    m->inFlight.insert(t);
    emscripten_fetch(&attr, t->request.url.c_str());
}

}  // namespace te
