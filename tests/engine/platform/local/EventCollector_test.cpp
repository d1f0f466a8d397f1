/*
 * Drives te::EventCollector frame by frame to check delivery, back-off, the splitting of refused
 * batches and the Retry-After header. Events appended to the outbox go out as a JSON batch, and
 * the answer decides whether they count as sent or stay in unsentCount. Most tests answer by hand
 * through a scripted client; the last one uses curl and a loopback server. Frames last 0.1 s, so
 * retry waits pass in scene time as the runner is stepped.
 */
#include "engine/platform/local/EventCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/SceneRunner.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/http/ScriptedHttpClient.h"
#include "support/LoopbackServer.h"

namespace {

// Returns the ids in batch order. A body without an events array, or an event without a string id,
// throws and so fails the test.
std::vector<std::string> idsOf(const te::HttpRequest& r) {
    std::vector<std::string> out;
    const auto body = nlohmann::json::parse(r.body);
    for (auto& e : body.at("events")) out.push_back(e.at("id").get<std::string>());
    return out;
}

te::HttpResponse status(int code) {
    te::HttpResponse r;
    r.status = code;
    return r;
}

// The run member must be declared before collector, which refers to a system in its scene. The
// small batch and short waits let a few events and steps reach both the batch limit and the
// back-off cap.
struct Fixture {
    te::SceneRunner run{0.1f};
    te::EventOutbox outbox;
    std::shared_ptr<te::ScriptedHttpClient> http = std::make_shared<te::ScriptedHttpClient>();
    te::EventCollector& collector = run.scene().system<te::EventCollector>();
    Fixture() {
        collector.setOutbox(&outbox);
        collector.setClient(http);
        te::EventCollectorConfig cfg;
        cfg.url = "http://collector.test/events";
        cfg.batchSize = 2;
        cfg.retryInitialSeconds = 5;
        cfg.retryMaxSeconds = 20;
        collector.configure(cfg);
    }
};

TEST(EventCollector, AFailingCollectorLosesNothingAndGetsTheSameIdsAgainWithGrowingBackOff) {
    Fixture f;
    // Three events against a batch size of two leave one waiting, which later shows that the rest
    // follows a recovered batch.
    for (const char* n : {"a", "b", "c"}) f.outbox.append("analytics", n);
    f.run.step(2);
    ASSERT_EQ(f.http->requests().size(), 1u);
    const auto first = idsOf(f.http->requests()[0]);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(f.http->requests()[0].method, "POST");

    // 500, then no answer at all (status 0): nothing is marked sent, and the waits double.
    struct Step {
        int status;
        float wait;
    };
    // The wait starts at 5 s and doubles to 10 and 20. The fourth failure would give 40, but
    // retryMaxSeconds holds it at 20.
    for (const Step s : {Step{500, 5}, Step{0, 10}, Step{503, 20}, Step{500, 20}}) {
        SCOPED_TRACE(s.status);
        const size_t before = f.http->requests().size();
        ASSERT_TRUE(f.http->answerNext(status(s.status)));
        f.run.step(1);
        // The tolerance covers one 0.1 s frame, since the answer is handled within a step that may
        // already count down.
        EXPECT_NEAR(f.collector.secondsUntilNextAttempt(), s.wait, 0.11f);
        // Stops half a second short of the retry, then runs 0.2 s past it. For a 5 s wait, nothing
        // may go out by 4.5 s and exactly one request by 5.2 s.
        f.run.runFor(s.wait - 0.5f);
        EXPECT_EQ(f.http->requests().size(), before);
        f.run.runFor(0.7f);
        ASSERT_EQ(f.http->requests().size(), before + 1);
        // Unchanged ids let a receiver recognise a batch it has already stored.
        EXPECT_EQ(idsOf(f.http->requests().back()), first);
    }
    EXPECT_EQ(f.outbox.unsentCount(), 3u);

    // Recovery: the batch is marked sent, the rest follows at once, and the back-off resets.
    ASSERT_TRUE(f.http->answerNext(status(204)));
    f.run.step(2);
    EXPECT_EQ(f.outbox.unsentCount(), 1u);
    ASSERT_EQ(idsOf(f.http->requests().back()).size(), 1u);
    ASSERT_TRUE(f.http->answerNext(status(200)));
    f.run.step(2);
    EXPECT_EQ(f.outbox.unsentCount(), 0u);
    EXPECT_EQ(f.collector.failures(), 0);
}

TEST(EventCollector, ABatchCarriesTheInstallAndTheBuildKey) {
    Fixture f;
    // Starts from the fixture's config because configure replaces it as a whole, and the address
    // must stay set.
    te::EventCollectorConfig cfg = f.collector.config();
    cfg.writeKey = "build-key-0123456789";
    cfg.installId = "0123456789abcdef0123456789abcdef";
    cfg.firstLaunchMs = 1767225600000;
    f.collector.configure(cfg);
    f.outbox.append("analytics", "Launch");
    f.run.step(2);
    ASSERT_EQ(f.http->requests().size(), 1u);
    const te::HttpRequest& r = f.http->requests()[0];
    const auto body = nlohmann::json::parse(r.body);
    EXPECT_EQ(body.at("install_id"), cfg.installId);
    EXPECT_EQ(body.at("first_launch_ms"), cfg.firstLaunchMs);
    bool keyed = false;
    // The write key travels in a header, while the install id and first launch time are in the
    // body.
    for (auto& [name, value] : r.headers) keyed = keyed || (name == "X-Write-Key" && value == cfg.writeKey);
    EXPECT_TRUE(keyed);
}

// A collector that refuses an event for its content would refuse it for ever: the uploader splits
// the batch until that event stands alone, sets it aside and delivers the others around it.
TEST(EventCollector, AnEventTheCollectorRefusesIsSetAsideAndTheOthersStillGo) {
    for (int refusal : {400, 413, 422}) {
        SCOPED_TRACE(refusal);
        Fixture f;
        te::EventCollectorConfig cfg = f.collector.config();
        cfg.batchSize = 8;
        f.collector.configure(cfg);
        std::vector<std::string> ids;
        // With batches of eight, event 5 falls in the first batch with good events on both sides,
        // so it can only be isolated by splitting.
        for (int i = 0; i < 11; ++i) ids.push_back(f.outbox.append("analytics", i == 5 ? "bad" : "good"));
        const std::string bad = ids[5];
        size_t answered = 0;
        // The frame limit ends the loop if the uploader never drains the outbox.
        for (int frame = 0; frame < 200 && f.outbox.unsentCount() > 0; ++frame) {
            f.run.step(1);
            // Plays the server for each request not yet answered: a batch that holds the bad id is
            // refused whole, good events included, and any other batch is accepted.
            while (answered < f.http->requests().size()) {
                const auto batch = idsOf(f.http->requests()[answered++]);
                const bool holdsBad = std::find(batch.begin(), batch.end(), bad) != batch.end();
                ASSERT_TRUE(f.http->answerNext(status(holdsBad ? refusal : 200)));
            }
        }
        EXPECT_EQ(f.outbox.unsentCount(), 0u);
        EXPECT_EQ(f.collector.failures(), 0);  // refusals are not outages: no back-off piled up
        // The refused event went alone once, and never again.
        int alone = 0;
        // The comparison adds one for a batch that holds the bad event and nothing else.
        for (auto& r : f.http->requests()) alone += idsOf(r) == std::vector<std::string>{bad};
        EXPECT_EQ(alone, 1);
        const size_t before = f.http->requests().size();
        // A minute is three times the longest back-off, so a retry still pending would show up
        // here.
        f.run.runFor(60);
        EXPECT_EQ(f.http->requests().size(), before);
        for (auto& e : f.outbox.tail())
            if (e.id == bad) EXPECT_TRUE(e.sent);  // kept as handled, shown by `tessera events`
    }
}

TEST(EventCollector, RetryAfterIsBelievedWithinAnHour) {
    struct Case {
        std::string retryAfter;
        float wait;
    };
    // The longer of the collector's own wait and the header wins, up to an hour: 60 beats 5, 2
    // gives way to 5, and 99999999 is cut to 3600. The text "soon" is no number, so the 5 s
    // back-off stands. The header may exceed retryMaxSeconds, which is 20 here.
    for (const Case& c : {Case{"60", 60}, Case{"2", 5}, Case{"99999999", 3600}, Case{"soon", 5}}) {
        SCOPED_TRACE(c.retryAfter);
        Fixture f;
        f.outbox.append("analytics", "Launch");
        f.run.step(2);
        te::HttpResponse r = status(429);
        r.headers = {{"Retry-After", c.retryAfter}};
        ASSERT_TRUE(f.http->answerNext(r));
        f.run.step(1);
        EXPECT_NEAR(f.collector.secondsUntilNextAttempt(), c.wait, 0.11f);
        // Unlike a refusal for content, 429 leaves the event unsent for a later try.
        EXPECT_EQ(f.outbox.unsentCount(), 1u);
    }
}

TEST(EventCollector, WithoutAnAddressNothingIsSent) {
    Fixture f;
    // A default config drops the fixture's address; the event then waits in the outbox and is not
    // lost.
    f.collector.configure({});
    f.outbox.append("analytics", "Launch");
    f.run.runFor(30);
    EXPECT_TRUE(f.http->requests().empty());
    EXPECT_EQ(f.outbox.unsentCount(), 1u);
}

TEST(EventCollector, UploadsToALoopbackCollectorThatFailsThenRecovers) {
    te::testing::LoopbackServer srv;
    // The handler runs on a server thread, so the mutex guards received and the call counter is
    // atomic.
    std::mutex m;
    std::vector<std::string> received;  // every id the server saw, duplicates included
    std::atomic<int> calls = 0;
    srv.server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        const auto body = nlohmann::json::parse(req.body);
        {
            std::lock_guard lock(m);
            for (auto& e : body.at("events")) received.push_back(e.at("id").get<std::string>());
        }
        // First answer is lost to a server error; the batch must come back unchanged.
        res.status = calls++ == 0 ? 500 : 200;
    });
    srv.start();

    te::SceneRunner run{0.1f};
    te::EventOutbox outbox;
    auto http = std::make_shared<te::CurlHttpClient>();
    auto& collector = run.scene().system<te::EventCollector>();
    collector.setOutbox(&outbox);
    collector.setClient(http);
    te::EventCollectorConfig cfg;
    cfg.url = srv.url("/events");
    cfg.retryInitialSeconds = 1;
    collector.configure(cfg);
    outbox.append("attribution", "af_level_achieved", {{"af_level", std::string("3")}});
    outbox.append("analytics", "levelComplete", {{"levelID", int64_t{3}}});

    // Each pass advances 0.1 s of scene time, then waits in real time for open transfers, so the
    // scene clock does not run ahead of the network. A hundred passes give 10 s, ample for the 1 s
    // back-off.
    for (int i = 0; i < 100 && outbox.unsentCount() > 0; ++i) {
        run.step(1);
        ASSERT_TRUE(http->waitForCompletions(std::chrono::seconds(10)));
    }
    EXPECT_EQ(outbox.unsentCount(), 0u);
    std::lock_guard lock(m);
    // Two events uploaded twice make four ids, two of them distinct. Entry 2 opens the second
    // upload and must equal entry 0, so the retry kept both ids and order.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).size(), 2u);
    EXPECT_EQ(received[0], received[2]);
}

}  // namespace
