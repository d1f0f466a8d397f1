/*
 * Runs the remote configuration service against local web servers, with a real HTTP client and a
 * pinned clock, so expiry and throttling can be tested without waiting. A fetch passes through
 * several hands: the client gets the file, a drain on the main thread takes the answer and asks
 * for its signature, a later drain starts a worker, and the one after that joins it. Fetched
 * values are held back until activate(). Services made within one test share a cache file, so
 * building a second one stands for the next launch of the app.
 */
#include "engine/platform/local/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/NginxServer.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "support/TestSigner.h"

using namespace std::chrono_literals;
using te::RemoteFailureReason;
using te::RemoteFetchStatus;
using te::RemoteTaskState;

namespace {

constexpr int64_t kNow = 1'800'000'000'000;  // a fixed date, so cache ages do not depend on today
constexpr double kTenHours = 10 * 3600;

// What a completion reported and the thread it ran on; state stays empty until the completion has
// run.
struct Outcome {
    std::optional<RemoteTaskState> state;
    std::thread::id thread;
};

// A real HTTP client and a pinned clock for each test.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        te::WallClock::pin(kNow);
        // Makes this signer's key the accepted one. Answers signed by a signer that has not done
        // this, such as the stranger further down, are refused.
        m_signer.trustHere();
        m_http = std::make_shared<te::CurlHttpClient>();
        te::HttpClient::setShared(m_http);
        // Runs whatever an earlier test left queued, so that it cannot land in the middle of this
        // one.
        te::Dispatcher::drain();
    }
    void TearDown() override {
        // Both references to the client are dropped before the queue is drained, and the clock is
        // unpinned last so that leftover work still sees the pinned time.
        te::HttpClient::setShared(nullptr);
        m_http.reset();
        te::Dispatcher::drain();
        te::WallClock::pin(std::nullopt);
    }
    // Builds a new service on the test's one cache file. Calling it twice with the same address
    // models a restart; another address shares the file but must not be answered from its values.
    std::shared_ptr<te::RemoteConfig> service(const std::string& address, float timeout = 10) {
        te::RemoteConfig::Settings s;
        s.address = address;
        s.cacheFile = (m_dir / "remote_config.json").string();
        s.timeoutSeconds = timeout;
        return std::make_shared<te::RemoteConfig>(s);
    }
    // One fetch, carried to its end as the frames would: the answer reaches the main thread, the
    // next frame's start joins the worker.
    Outcome fetch(te::RemoteConfig& rc, double expiration = kTenHours) {
        Outcome o;
        // The completion writes to a local from the worker thread, so this function may not return
        // before the worker has been joined by a drain.
        rc.fetch(expiration, [&o](RemoteTaskState s) {
            o.state = s;
            o.thread = std::this_thread::get_id();
        });
        // The answer, then (for a good one) its signature: each reaches the main thread, and the
        // next frame's start joins the worker.
        for (int answer = 0; answer < 2 && !o.state; ++answer) {
            EXPECT_TRUE(m_http->waitForCompletions(20s));
            te::Dispatcher::drain();
            te::Dispatcher::drain();
        }
        // Two rounds are enough for any fetch: one for the file and one for its signature. A fetch
        // that fails on the file ends after the first.
        EXPECT_TRUE(o.state.has_value()) << "the completion must have run by the next frame";
        return o;
    }

    // The returned function refers to the fixture's signer, which outlives the servers because
    // they are locals of the test bodies. With it set, put() also writes a matching .sig file
    // beside each file.
    std::function<std::string(std::string_view)> signer() {
        return [this](std::string_view content) { return m_signer.sign(content); };
    }

    te::testing::TempDir m_dir;
    te::testing::TestSigner m_signer;
    std::shared_ptr<te::CurlHttpClient> m_http;
};

TEST_F(RemoteConfigTest, FetchedValuesAreReadAfterActivationAndCachedForTheExpiration) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    // One value of each kind that the getters convert: a whole number, a number held in text,
    // plain text and a fraction.
    nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 8, "SPEED_BASE": "2.5", "TEXT": "abc", "HALF": 2.7})");
    auto rc = service(nginx.url("/rc.json"));
    rc->setDefaults({{"MIN_CUBE_MAGNETISM", 5}, {"SPEED_BASE", 1.0}, {"UNSET", 3}});

    const Outcome o = fetch(*rc);
    EXPECT_EQ(o.state, RemoteTaskState::Completed);
    EXPECT_NE(o.thread, std::this_thread::get_id()) << "the completion runs on the service's worker";
    te::RemoteConfigInfo info = rc->info();
    EXPECT_EQ(info.lastFetchStatus, RemoteFetchStatus::Success);
    EXPECT_EQ(info.fetchTimeMs, kNow);
    EXPECT_EQ(rc->getLong("MIN_CUBE_MAGNETISM"), 5) << "fetched values wait for activate()";

    EXPECT_TRUE(rc->activate());
    EXPECT_FALSE(rc->activate()) << "nothing newer to activate";
    EXPECT_EQ(rc->getLong("MIN_CUBE_MAGNETISM"), 8);
    EXPECT_DOUBLE_EQ(rc->getDouble("SPEED_BASE"), 2.5) << "a text that reads as a number";
    EXPECT_EQ(rc->getDouble("TEXT"), 0) << "a text that does not read gives 0";
    // 2.7 is cut to 2; rounding would have given 3.
    EXPECT_EQ(rc->getLong("HALF"), 2);
    EXPECT_EQ(rc->getLong("UNSET"), 3) << "a key the service does not define reads its default";
    EXPECT_EQ(rc->getLong("NOWHERE"), 0);

    // Nine hours on, on the next launch: the cache answers, no request.
    te::WallClock::advance(9 * 3600 * 1000LL);
    auto next = service(nginx.url("/rc.json"));
    EXPECT_EQ(next->getLong("MIN_CUBE_MAGNETISM"), 8) << "the activated values survive the launch";
    // The server now holds 9, but the nine-hour-old cache is inside the ten-hour expiration, so
    // the fetch below completes without seeing it.
    nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 9})");
    EXPECT_EQ(fetch(*next).state, RemoteTaskState::Completed);
    EXPECT_EQ(next->requestsSent(), 0);
    EXPECT_EQ(next->info().fetchTimeMs, kNow) << "the fetch time is the cached values' time";

    // Past ten hours the server is asked again.
    te::WallClock::advance(2 * 3600 * 1000LL);
    // Nine and two hours make the cache eleven hours old, past kTenHours.
    EXPECT_EQ(fetch(*next).state, RemoteTaskState::Completed);
    EXPECT_EQ(next->requestsSent(), 1);
    EXPECT_TRUE(next->activate());
    EXPECT_EQ(next->getLong("MIN_CUBE_MAGNETISM"), 9);
}

TEST_F(RemoteConfigTest, FailedAnswersLeaveTheValuesAsTheyWere) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    nginx.put("rc.json", R"({"A": 1})");
    nginx.put("list.json", R"([1, 2])");
    nginx.put("text.json", "not json");
    // 300 KiB of padding puts this well over the cap.
    nginx.put("big.json", "{\"A\": \"" + std::string(300 * 1024, 'x') + "\"}");
    // 200 KB of nested arrays: copying such a document overflowed the stack.
    nginx.put("deep.json", "{\"A\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    {
        auto rc = service(nginx.url("/rc.json"));
        // Leaves an activated A = 1 in the shared cache file. If a later service took values
        // cached for another address, it would read 1 where 7 is expected.
        fetch(*rc);
        rc->activate();
    }
    struct Case {
        const char* name;
        const char* path;
    };
    // The nested document is about 200 KB, which is under the size cap, so it has to be refused
    // for its depth. The files put above are all signed, so a missing signature is not what fails
    // them.
    for (const Case c : {Case{"server error", "/broken"}, Case{"missing file", "/missing.json"},
                         Case{"a list", "/list.json"}, Case{"not JSON", "/text.json"},
                         Case{"over 256 KiB", "/big.json"}, Case{"nested 100,000 deep", "/deep.json"}}) {
        SCOPED_TRACE(c.name);
        // Another address: the cache of /rc.json is not this one's, so a request goes out.
        auto rc = service(nginx.url(c.path));
        rc->setDefaults({{"A", 7}});
        EXPECT_EQ(fetch(*rc).state, RemoteTaskState::Faulted);
        EXPECT_EQ(rc->info().lastFetchStatus, RemoteFetchStatus::Failure);
        EXPECT_EQ(rc->info().lastFetchFailureReason, RemoteFailureReason::Error);
        // A failed fetch leaves nothing to activate, so the default set above keeps answering.
        EXPECT_FALSE(rc->activate());
        EXPECT_EQ(rc->getLong("A"), 7);
    }
}

// The cap is the remote configuration's own, not the HTTP client's small default: an answer just
// under 256 KiB is taken whole, one byte more ends the transfer as an error.
TEST_F(RemoteConfigTest, AnswersUpToTheCapAreTakenAndLargerOnesFailAsErrors) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    const std::string head = "{\"A\": 5, \"PAD\": \"", tail = "\"}";
    // The text around the padding takes 19 bytes, so fits.json is exactly as long as the cap and
    // over.json is one byte longer.
    const size_t pad = te::kRemoteConfigAnswerCap - head.size() - tail.size();
    nginx.put("fits.json", head + std::string(pad, 'x') + tail);
    nginx.put("over.json", head + std::string(pad + 1, 'x') + tail);
    static_assert(te::RemoteConfig::kMaxAnswerBytes == te::kRemoteConfigAnswerCap);
    // Were the client's default as large as the cap, fits.json would pass even if the service
    // never set a limit of its own.
    static_assert(te::kRemoteConfigAnswerCap > te::HttpRequest{}.maxBodyBytes);

    auto fits = service(nginx.url("/fits.json"));
    EXPECT_EQ(fetch(*fits).state, RemoteTaskState::Completed);
    EXPECT_EQ(fits->info().lastFetchStatus, RemoteFetchStatus::Success);
    EXPECT_TRUE(fits->activate());
    EXPECT_EQ(fits->getLong("A"), 5);

    auto over = service(nginx.url("/over.json"));
    over->setDefaults({{"A", 7}});
    EXPECT_EQ(fetch(*over).state, RemoteTaskState::Faulted);
    EXPECT_EQ(over->info().lastFetchStatus, RemoteFetchStatus::Failure);
    EXPECT_EQ(over->info().lastFetchFailureReason, RemoteFailureReason::Error);
    EXPECT_FALSE(over->activate());
    EXPECT_EQ(over->getLong("A"), 7);
}

TEST_F(RemoteConfigTest, A429WithRetryAfterThrottlesUntilThen) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    auto rc = service(nginx.url("/throttled"));
    EXPECT_EQ(fetch(*rc).state, RemoteTaskState::Faulted);
    te::RemoteConfigInfo info = rc->info();
    EXPECT_EQ(info.lastFetchStatus, RemoteFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, RemoteFailureReason::Throttled);
    // The server asks for a wait of 120 s, kept as an absolute time in milliseconds so that it
    // still holds after a restart.
    EXPECT_EQ(info.throttledEndTimeMs, kNow + 120'000);

    // A minute on, even on the next launch, no request is sent.
    te::WallClock::advance(60'000);
    auto next = service(nginx.url("/throttled"));
    // An expiration of 0 rules out an answer from the cache, so only the throttle can be holding
    // the request back. This service never saw the 429 itself; it knows of it from the cache file.
    EXPECT_EQ(fetch(*next, 0).state, RemoteTaskState::Faulted);
    EXPECT_EQ(next->requestsSent(), 0);
    EXPECT_EQ(next->info().lastFetchFailureReason, RemoteFailureReason::Throttled);

    // 60 s and 61 s make 121 s, one second past the end of the throttle.
    te::WallClock::advance(61'000);
    // The result is not checked, since this address exists to throttle; what counts is that a
    // request went out.
    fetch(*next, 0);
    EXPECT_EQ(next->requestsSent(), 1) << "the throttle has ended";
}

TEST_F(RemoteConfigTest, AHangingServerTimesOutAndAFetchMeanwhileIsPending) {
    te::testing::LoopbackServer srv;
    // The handler blocks in hold() until release(), so the client's 0.3 s timeout is what ends the
    // transfer.
    srv.server.Get("/rc.json", [&](const httplib::Request&, httplib::Response& res) {
        srv.hold();
        res.set_content("{}", "application/json");
    });
    srv.start();
    auto rc = service(srv.url("/rc.json"), 0.3f);
    Outcome first, second;
    // Called directly, because the fixture's fetch() would wait for the end and leave no time for
    // a second call.
    rc->fetch(kTenHours, [&first](RemoteTaskState s) { first.state = s; });
    rc->fetch(kTenHours, [&second](RemoteTaskState s) { second.state = s; });
    te::Dispatcher::drain();
    // The second caller is told Completed at once although no values have arrived. Only the
    // Pending status shows that the first request is still out, and no second request is sent.
    EXPECT_EQ(second.state, RemoteTaskState::Completed);
    EXPECT_EQ(rc->info().lastFetchStatus, RemoteFetchStatus::Pending);
    EXPECT_EQ(rc->requestsSent(), 1);

    EXPECT_TRUE(m_http->waitForCompletions(20s));
    te::Dispatcher::drain();
    te::Dispatcher::drain();
    // Lets the blocked handler return, so that the server can shut down.
    srv.release();
    EXPECT_EQ(first.state, RemoteTaskState::Faulted);
    // A timeout has no reason of its own; it is reported as Error.
    EXPECT_EQ(rc->info().lastFetchFailureReason, RemoteFailureReason::Error);
}

TEST_F(RemoteConfigTest, WhatTheCompletionHandsToTheMainThreadRunsInTheNextFrame) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    nginx.put("rc.json", "{}");
    auto rc = service(nginx.url("/rc.json"));
    std::atomic<bool> applied = false;
    std::thread::id appliedOn;
    // Posts from the worker to the main thread, as an app would when it applies new values. The
    // drains are written out below to pin down which one runs the posted work.
    rc->fetch(kTenHours, [&](RemoteTaskState) {
        te::Dispatcher::post([&] {
            appliedOn = std::this_thread::get_id();
            applied = true;
        });
    });
    ASSERT_TRUE(m_http->waitForCompletions(20s));
    te::Dispatcher::drain();  // the file's answer: its signature is fetched next
    ASSERT_TRUE(m_http->waitForCompletions(20s));
    te::Dispatcher::drain();
    EXPECT_FALSE(applied) << "the answer only starts the worker";
    // This drain joins the worker before it runs the queue, so work posted by the completion is
    // already there however long the worker took.
    te::Dispatcher::drain();
    EXPECT_TRUE(applied) << "the frame after the answer runs it, however slow the worker was";
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
}

TEST_F(RemoteConfigTest, AnAnswerWithoutTheTeamsSignatureIsRefusedAndTheLastGoodValuesStay) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 8})");
    auto rc = service(nginx.url("/rc.json"));
    ASSERT_EQ(fetch(*rc, 0).state, RemoteTaskState::Completed);
    ASSERT_TRUE(rc->activate());
    const auto cache = m_dir / "remote_config.json";
    // The exact bytes are kept, to show later that a refused answer does not touch the cache file
    // at all.
    const auto good = te::readFileBytes(cache);

    te::testing::TestSigner stranger;
    // serve puts the server into the state under test, and log is a piece of the message the
    // refusal must write. The cases run in order on one server, so each sets the signing anew.
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* log;
    } cases[] = {
        {"changed after signing",
         [&] {
             const std::string sig = m_signer.sign(R"({"MIN_CUBE_MAGNETISM": 8})");
             // Signing is turned off first; otherwise put() would write a fresh, valid signature
             // for the changed file. The old one, made for the value 8, is then placed beside the
             // value 99.
             nginx.signWith({});
             nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 99})");
             nginx.put("rc.json.sig", sig);
         },
         "the signature does not match"},
        {"signed by another key",
         [&] {
             nginx.signWith([&](std::string_view c) { return stranger.sign(c); });
             nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 99})");
         },
         "the signature does not match"},
        {"no signature beside it",
         [&] {
             nginx.signWith({});
             nginx.put("rc.json", R"({"MIN_CUBE_MAGNETISM": 99})");
             // The signature from the case before is still on the server, and turning signing off
             // does not remove it.
             nginx.remove("rc.json.sig");
         },
         "its signature could not be fetched (HTTP 404)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        // A new service reads the activated 8 back from the cache, so the checks below also cover
        // a launch that meets a bad answer.
        auto again = service(nginx.url("/rc.json"));
        te::testing::LogLines log;
        // An expiration of 0 forces a request; with the default, the cached values would answer
        // and the bad file would never be fetched.
        EXPECT_EQ(fetch(*again, 0).state, RemoteTaskState::Faulted);
        EXPECT_FALSE(again->activate());
        EXPECT_EQ(again->getLong("MIN_CUBE_MAGNETISM"), 8) << "the last good values stay";
        EXPECT_EQ(te::readFileBytes(cache), good) << "and so does their cache";
        bool said = false;
        for (auto& l : log.lines) said = said || l.find(c.log) != std::string::npos;
        EXPECT_TRUE(said) << ::testing::PrintToString(log.lines);
    }
}

TEST_F(RemoteConfigTest, NoAddressReportsTheDependencyMissing) {
    auto rc = service("");
    std::optional<int> status;
    rc->checkAndFixDependencies([&](int s) { status = s; });
    // The status is delivered through the main thread's queue, so it is there only after a drain.
    te::Dispatcher::drain();
    EXPECT_EQ(status, te::RemoteConfig::kNoAddress);
}

}  // namespace

// Checks the cache file's size on disk and what happens when it is too large. The first half
// stores a deeply nested answer and bounds the file; the second replaces the file with an
// oversized one and expects a single log line and no values.
TEST_F(RemoteConfigTest, TheCacheIsCompactAndOneThatIsIgnoredIsSaid) {
    te::testing::NginxServer nginx;
    nginx.signWith(signer());
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    // 100 KB nested sixty deep: indented, every element's line would carry sixty spaces.
    std::string deep = std::string(60, '[') + "0";
    while (deep.size() < 100'000) deep += ",0";
    deep += std::string(60, ']');
    const std::string answer = R"({"A": 5, "DEEP": )" + deep + "}";
    nginx.put("deep.json", answer);
    auto rc = service(nginx.url("/deep.json"));
    ASSERT_EQ(fetch(*rc).state, RemoteTaskState::Completed);
    ASSERT_TRUE(rc->activate());
    const auto cache = m_dir / "remote_config.json";
    // The file holds the answer twice, with 1000 bytes to spare for the rest. Indenting some
    // 50,000 elements by sixty spaces would add about 3 MB to each copy, far beyond this bound.
    EXPECT_LE(std::filesystem::file_size(cache), 2 * answer.size() + 1000) << "fetched and active, compact";
    EXPECT_EQ(service(nginx.url("/deep.json"))->getLong("A"), 5) << "the next start reads the cache";

    // One byte over the limit. The file is judged by its size, as the message checked below says.
    ASSERT_TRUE(te::writeFileAtomically(cache, std::string(te::RemoteConfig::kMaxCacheBytes + 1, ' ')));
    std::vector<std::string> lines;
    std::shared_ptr<te::RemoteConfig> ignored;
    {
        // Captures only the lines written while the service is being built, which is when the
        // cache is read.
        te::testing::LogLines log;
        ignored = service(nginx.url("/deep.json"));
        lines = log.lines;
    }
    // The cache was ignored, no default is set and nothing has been fetched yet, so the key reads
    // as 0.
    EXPECT_EQ(ignored->getLong("A"), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the cache " + cache.string() + " is larger than"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("fetching afresh"), std::string::npos) << lines[0];
}
