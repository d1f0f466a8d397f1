#include "engine/platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;

namespace {

struct Result {
    std::optional<te::HttpResponse> response;
    std::thread::id thread;
    int calls = 0;
};

te::HttpClient::Completion record(Result& r) {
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
    EXPECT_EQ(ok.response->header("x-kind"), "settings");
    EXPECT_TRUE(ok.response->error.empty());

    Result moved = fetch(client, get(srv.url("/moved")));
    EXPECT_EQ(moved.response->status, 200);
    EXPECT_EQ(moved.response->body, "<CONSTATNS/>");

    te::HttpRequest post = get(srv.url("/echo"));
    post.method = "POST";
    post.body = R"({"a":1})";
    post.headers = {{"X-Test", "yes"}, {"X-Bad", "a\r\nX-Injected: 1"}};
    Result posted = fetch(client, post);
    EXPECT_EQ(posted.response->status, 201);
    EXPECT_EQ(posted.response->body, post.body);
    EXPECT_EQ(seenBody, post.body);
    EXPECT_EQ(seenHeader, "yes");

    Result missing = fetch(client, get(srv.url("/nothing")));
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(hits.load(), 2);
}

TEST(CurlHttpClient, TransportFailuresReportStatusZeroWithTheError) {
    int closedPort;
    {
        te::testing::LoopbackServer gone;  // started, then closed: nothing listens there any more
        gone.start();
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

    Result timedOut;
    Result cancelled;
    {
        te::CurlHttpClient client;
        te::HttpRequest quick = get(srv.url("/hang"));
        quick.timeoutSeconds = 0.2f;
        timedOut = fetch(client, quick);

        te::HttpRequest forever = get(srv.url("/hang"));
        forever.timeoutSeconds = 0;
        client.send(forever, record(cancelled));
        EXPECT_FALSE(client.waitForCompletions(50ms));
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
