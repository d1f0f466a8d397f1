/*
 * Checks the HTTP client against a server on the loopback interface: ordinary answers, transport
 * failures, timeouts, cancellation and size caps. Requests finish in the background, but their
 * completions wait in the dispatcher until the main thread drains it. The fetch helper goes
 * through that whole path: it sends, waits, drains and returns what the completion stored.
 * Handlers run while the test thread waits, so the counters they share with a test are atomic.
 */
#include "engine/platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "support/LoopbackServer.h"

#include <zlib.h>

using namespace std::chrono_literals;

namespace {

// The response stays empty until a completion runs, and calls tells a missing completion from a
// repeated one.
struct Result {
    std::optional<te::HttpResponse> response;
    std::thread::id thread;
    int calls = 0;
};

te::HttpClient::Completion record(Result& r) {
    // Holds r by reference, so the Result must outlive the completion.
    return [&r](const te::HttpResponse& resp) {
        r.response = resp;
        r.thread = std::this_thread::get_id();
        ++r.calls;
    };
}

// Sends one request and hands its completion to this (the main) thread.
Result fetch(te::CurlHttpClient& client, te::HttpRequest req) {
    Result r;
    client.send(std::move(req), record(r));
    EXPECT_TRUE(client.waitForCompletions(10s));
    EXPECT_EQ(r.calls, 0) << "a completion must wait for the main thread";
    // The completion writes to the local r, so it has to run before this function returns.
    te::Dispatcher::drain();
    return r;
}

te::HttpRequest get(const std::string& url) {
    te::HttpRequest r;
    r.url = url;
    return r;
}

}  // namespace

TEST(CurlHttpClient, AnswersReachTheMainThreadWithStatusBodyAndHeaders) {
    te::testing::LoopbackServer srv;
    std::atomic<int> hits = 0;
    std::string seenBody, seenHeader;
    srv.server.Get("/file.xml", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_header("X-Kind", "settings");
        res.set_content("<CONSTATNS/>", "text/xml");
    });
    srv.server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file.xml"); });
    srv.server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenHeader = req.get_header_value("X-Test");
        res.status = 201;
        res.set_content(req.body, "application/json");
    });
    srv.start();
    te::CurlHttpClient client;

    Result ok = fetch(client, get(srv.url("/file.xml")));
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(ok.thread, std::this_thread::get_id());
    EXPECT_EQ(ok.response->status, 200);
    EXPECT_EQ(ok.response->body, "<CONSTATNS/>");
    // The server set X-Kind; the lookup in lower case works because header names ignore case.
    EXPECT_EQ(ok.response->header("x-kind"), "settings");
    EXPECT_TRUE(ok.response->error.empty());

    // The redirect has to be followed, so the caller sees the target's answer and not the redirect
    // itself.
    Result moved = fetch(client, get(srv.url("/moved")));
    EXPECT_EQ(moved.response->status, 200);
    EXPECT_EQ(moved.response->body, "<CONSTATNS/>");

    te::HttpRequest post = get(srv.url("/echo"));
    post.method = "POST";
    post.body = R"({"a":1})";
    // The line break inside X-Bad would end that header early on the wire. The request must still
    // be answered and X-Test must still arrive.
    post.headers = {{"X-Test", "yes"}, {"X-Bad", "a\r\nX-Injected: 1"}};
    Result posted = fetch(client, post);
    EXPECT_EQ(posted.response->status, 201);
    EXPECT_EQ(posted.response->body, post.body);
    EXPECT_EQ(seenBody, post.body);
    EXPECT_EQ(seenHeader, "yes");

    Result missing = fetch(client, get(srv.url("/nothing")));
    EXPECT_EQ(missing.response->status, 404);
    // One hit came from the direct request and one through the redirect.
    EXPECT_EQ(hits.load(), 2);
}

TEST(CurlHttpClient, TransportFailuresReportStatusZeroWithTheError) {
    int closedPort;
    {
        te::testing::LoopbackServer gone;  // started, then closed: nothing listens there any more
        gone.start();
        // The scheme, the loopback address and the colon take 17 characters, so the rest starts
        // with the port; stoi stops at the first character that is not a digit.
        closedPort = std::stoi(gone.url().substr(17));
    }
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/x",
        "file:///etc/hostname",  // only http and https are allowed
        "not a url",
    };
    te::CurlHttpClient client;
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Even a URL that is refused outright must report through the dispatcher and not from
        // within send, because fetch expects no call before the drain.
        Result r = fetch(client, get(url));
        ASSERT_TRUE(r.response);
        EXPECT_EQ(r.response->status, 0);
        EXPECT_TRUE(r.response->body.empty());
        EXPECT_FALSE(r.response->error.empty());
    }
}

TEST(CurlHttpClient, TimeOutAndDestructionEndRequestsThatNeverAnswer) {
    te::testing::LoopbackServer srv;
    srv.server.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        srv.hold();
        res.set_content("late", "text/plain");
    });
    srv.start();

    // Both results live outside the client's block, because destroying the client completes the
    // open request and that completion writes here when it is drained later.
    Result timedOut;
    Result cancelled;
    {
        te::CurlHttpClient client;
        te::HttpRequest quick = get(srv.url("/hang"));
        quick.timeoutSeconds = 0.2f;
        timedOut = fetch(client, quick);

        te::HttpRequest forever = get(srv.url("/hang"));
        // Zero sets no time limit, so only the client's destruction ends this request while the
        // server holds it.
        forever.timeoutSeconds = 0;
        client.send(forever, record(cancelled));
        EXPECT_FALSE(client.waitForCompletions(50ms));
        // Only the second request is counted; the one that timed out has already left.
        EXPECT_EQ(client.inFlight(), 1u);
    }  // destroying the client ends the transfer without waiting for the server
    te::Dispatcher::drain();
    ASSERT_TRUE(timedOut.response);
    EXPECT_EQ(timedOut.response->status, 0);
    EXPECT_FALSE(timedOut.response->error.empty());
    ASSERT_TRUE(cancelled.response);
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.response->status, 0);
    EXPECT_EQ(cancelled.response->error, "cancelled");
}

namespace {

// `size` zero bytes as a gzip stream: a few kilobytes that unpack to many megabytes.
std::string gzipZeros(size_t size) {
    z_stream z{};
    // Window bits of 15 plus 16 ask zlib for a gzip wrapper in place of its own format.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buf[1 << 16];
    // Feeds the same 1 MiB of zeros repeatedly: 64 MiB takes 64 rounds and 1000 bytes take one.
    // The round that brings left to 0 passes Z_FINISH, so even a size of 0 gives a complete
    // stream.
    for (size_t left = size;;) {
        const size_t n = std::min(left, zeros.size());
        left -= n;
        // The cast is needed where zlib declares its input pointer without const; deflate only
        // reads through it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room. Only then is the input used up and next_in free to be set again.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&z);
    return out;
}

}  // namespace

TEST(CurlHttpClient, AnswersOverTheirCapAreErrorsCountedAfterDecompression) {
    te::testing::LoopbackServer srv;
    const std::string bomb = gzipZeros(size_t{64} << 20);  // 64 MiB unpacked
    const std::string small = gzipZeros(1000);
    auto gzipped = [](const std::string& bytes) {
        // The bytes are captured by value, since the handler runs after this call has returned.
        return [bytes](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bytes, "text/xml");
        };
    };
    srv.server.Get("/bomb", gzipped(bomb));
    srv.server.Get("/small-gzip", gzipped(small));
    srv.server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    srv.server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4097, 'x'), "text/plain");
    });
    std::atomic<size_t> streamed = 0;
    srv.server.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // A chunked answer announces no total length, so the client can find it too large only
        // while receiving it.
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            const std::string chunk(1 << 16, 'y');
            // Bounded, so that a client that never stops cannot keep the test running.
            if (streamed > (size_t{256} << 20) || !sink.write(chunk.data(), chunk.size())) return false;
            // Counts only the chunks that the sink accepted.
            streamed += chunk.size();
            return true;
        });
    });
    srv.start();
    // This limit of 256 KiB lies below the bomb's cap of 1 MiB, so counting the packed bytes would
    // let it through.
    ASSERT_LT(bomb.size(), 4096u * 64) << "the bomb must be small on the wire";

    struct Case {
        const char* path;
        size_t cap;
        int status;       // 0: refused as too large
        size_t bodySize;  // of an accepted answer
    } cases[] = {
        {"/exact", 4096, 200, 4096},       {"/large", 4096, 0, 0},
        {"/small-gzip", 4096, 200, 1000},  {"/bomb", size_t{1} << 20, 0, 0},
        {"/endless", size_t{1} << 20, 0, 0},
    };
    te::CurlHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        te::HttpRequest req = get(srv.url(c.path));
        req.maxBodyBytes = c.cap;
        Result r = fetch(client, req);
        ASSERT_TRUE(r.response);
        // The cap itself is still allowed: 4096 bytes pass a cap of 4096 and 4097 do not.
        EXPECT_EQ(r.response->status, c.status);
        EXPECT_EQ(r.response->body.size(), c.bodySize);
        if (c.status == 0) {
            EXPECT_EQ(r.response->error, te::HttpResponse::tooLargeError(c.cap));
        }
    }
    // The endless answer was cut off near its cap, not at the server's own bound.
    EXPECT_LT(streamed.load(), size_t{64} << 20);
}
