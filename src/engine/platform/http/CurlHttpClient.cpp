/*
 * Runs HTTP transfers on one worker thread. send() puts a Transfer on a queue and wakes the
 * worker, which starts it, drives it with the others through one curl multi handle and passes it
 * to finish(), where its completion is posted to the Dispatcher. The mutex guards the queue, the
 * unfinished count and the stop flag; transfers already running belong to the worker alone. Other
 * threads touch the multi handle while the worker lives only to wake it.
 */
#include "engine/platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"

namespace te {

namespace {

// Global curl setup belongs to the process, so several clients share one call.
std::once_flag g_curlInit;

// One transfer: the request, what has arrived so far, and the handles curl needs alive meanwhile.
struct Transfer {
    HttpRequest request;
    HttpClient::Completion done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;     // the body passed request.maxBodyBytes: the transfer was ended
    size_t headerBytes = 0;    // of the answer being received (redirects start again)

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Headers beyond this are a hostile or broken server; curl caps single lines, not their number.
constexpr size_t kMaxHeaderBytes = 64u << 10;

// curl hands the body here decompressed, so the cap counts what we keep, not what came over the
// wire; returning less than given ends the transfer at once.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Clamping the body size to the cap keeps the unsigned subtraction from wrapping. With a cap
    // of 100 and 90 bytes held, 10 more are accepted and 11 end the transfer.
    if (n > t->request.maxBodyBytes - std::min(t->request.maxBodyBytes, t->response.body.size())) {
        // Lets run() report the size limit in place of curl's general write error.
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // A new status line starts the headers of a redirect's next answer: keep only the last set.
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();
        t->headerBytes = 0;
        return size * count;
    }
    t->headerBytes += line.size();
    // Accepting fewer bytes than given makes curl end the transfer, which run() then reports with
    // curl's own error.
    if (t->headerBytes > kMaxHeaderBytes) return 0;
    const size_t colon = line.find(':');
    // The blank line that closes the headers ends up here; it is accepted but not stored.
    if (colon == std::string_view::npos) return size * count;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
        return std::string(s);
    };
    t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

}  // namespace

struct CurlHttpClient::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    std::deque<std::unique_ptr<Transfer>> queued;
    size_t unfinished = 0;  // queued or running, completion not yet posted
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread worker;

    void run();
    bool start(Transfer& t);
    void finish(std::unique_ptr<Transfer> t);
};

std::shared_ptr<HttpClient> HttpClient::makePlatformClient() {
    return std::make_shared<CurlHttpClient>();
}

CurlHttpClient::CurlHttpClient() : m(std::make_unique<Impl>()) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The multi handle has to exist before the thread starts, because run() uses it from its first
    // round.
    m->multi = curl_multi_init();
    m->worker = std::thread([impl = m.get()] { impl->run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(m->mutex);
        m->stopping = true;
    }
    // Gets the worker out of its poll, so that join() need not wait for the poll's timeout.
    curl_multi_wakeup(m->multi);
    m->worker.join();
    // Only after the join, since the worker uses the handle until it has cancelled its last
    // transfer.
    curl_multi_cleanup(m->multi);
}

void CurlHttpClient::send(HttpRequest request, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    {
        std::lock_guard lock(m->mutex);
        // Counted under the same lock as the push, so a queued request is never missing from
        // inFlight().
        ++m->unfinished;
        m->queued.push_back(std::move(t));
    }
    curl_multi_wakeup(m->multi);
}

size_t CurlHttpClient::inFlight() const {
    std::lock_guard lock(m->mutex);
    return m->unfinished;
}

bool CurlHttpClient::waitForCompletions(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m->mutex);
    // Zero means that the completions have been posted to the Dispatcher, not that they have run.
    return m->idle.wait_for(lock, limit, [this] { return m->unfinished == 0; });
}

// Curl keeps pointers to t and to its body and error buffer, so the Transfer must stay at its
// address until the handle is gone. Moving the unique_ptr that owns it is fine, as the object
// itself stays put.
bool CurlHttpClient::Impl::start(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which do not go well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Zero or less sets no overall limit; 1.5 seconds becomes 1500 ms.
    if (t.request.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.request.timeoutSeconds * 1000.0f));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // A POST goes out with its body even when that is empty, other methods send one only if there
    // is something in it, and a GET ignores it. Curl does not copy the data given to POSTFIELDS.
    if (t.request.method == "POST" || (t.request.method != "GET" && !t.request.body.empty())) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
    }
    // Replaces just the method's name in the request; how the body is sent was settled above.
    if (t.request.method != "GET" && t.request.method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
    for (const auto& [k, v] : t.request.headers) {
        // A header holding a line break would smuggle another header in: leave it out.
        if ((k + v).find_first_of("\r\n") != std::string::npos) continue;
        t.headers = curl_slist_append(t.headers, (k + ": " + v).c_str());
    }
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return curl_multi_add_handle(multi, e) == CURLM_OK;
}

void CurlHttpClient::Impl::finish(std::unique_ptr<Transfer> t) {
    // There is no handle when the request was cancelled before it started or curl could not create
    // one.
    if (t->easy) {
        curl_multi_remove_handle(multi, t->easy);
    }
    // The callback and the response are moved out, so the Transfer can be freed here while the
    // completion waits its turn.
    Dispatcher::post([done = std::move(t->done), r = std::move(t->response)] {
        if (done) done(r);
    });
    // Freed before the lock is taken, so curl's cleanup does not hold up send(). The count drops
    // only after the post, which is what waitForCompletions() relies on.
    t.reset();
    std::lock_guard lock(mutex);
    --unfinished;
    if (unfinished == 0) idle.notify_all();
}

void CurlHttpClient::Impl::run() {
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> fresh;
        bool stop;
        {
            std::lock_guard lock(mutex);
            // Taking the whole queue at once keeps the lock short; no curl call is made while it
            // is held.
            fresh.swap(queued);
            stop = stopping;
        }
        for (auto& t : fresh) {
            // When stopping, requests still queued are cancelled without being started, yet they
            // go through finish() so that their completions are posted too.
            if (stop || !start(*t)) {
                t->response.error = stop ? "cancelled" : "the request could not be started";
                finish(std::move(t));
            } else {
                running.push_back(std::move(t));
            }
        }
        if (stop) break;

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            running.erase(it);
            // An answer such as 404 counts as success here and keeps its status, headers and body;
            // the other branch is for transfers that failed. The message is read before finish(),
            // because removing the handle makes it invalid.
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                t->response.status = static_cast<int>(status);
            } else {
                t->response.status = 0;
                // The most precise reason wins: the size limit, then the text curl wrote for this
                // transfer, then the general text for the code.
                t->response.error = t->tooLarge ? HttpResponse::tooLargeError(t->request.maxBodyBytes)
                                    : t->errorText[0] ? t->errorText
                                                      : curl_easy_strerror(msg->data.result);
                // Part of the body may have arrived before the failure, and it is not passed on.
                t->response.body.clear();
                t->response.headers.clear();
            }
            finish(std::move(t));
        }
        // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
        // before the poll begins makes it return at once, so a request queued since the swap is
        // not left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running) {
        // Drops whatever had arrived, so a cancelled request reports status 0 and no partial body.
        t->response = {};
        t->response.error = "cancelled";
        finish(std::move(t));
    }
}

}  // namespace te
