// The collector end to end: a PostgreSQL of the test's own, a CollectorServer on loopback, batches
// sent over HTTP as the game sends them, then the rows looked at in the database.
#include "collector/CollectorServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "collector/PgConnection.h"
#include "collector/RequestLog.h"
#include "support/PgCluster.h"

namespace te::collector {
namespace {

using nlohmann::json;

constexpr const char* kKey = "test-key-0123456789";
// Both keys contain the same run of digits, so the log test can look for either of them with one
// search.
constexpr const char* kOtherBuildKey = "web-key-0123456789ab";
constexpr const char* kOrigin = "http://127.0.0.1:8000";
// Midnight exactly, so kDay0 + kDayMs falls on the next UTC day and kDay0 + 10 stays on the same
// one.
constexpr int64_t kDay0 = 1767225600000;  // 2026-01-01 00:00 UTC
constexpr int64_t kDayMs = 86'400'000;

// The session comes from the first two characters of the id: "tw-1" gives "s-tw". Events that
// share an id prefix therefore share a session.
json event(const std::string& id, int64_t timeMs, const std::string& service = "analytics",
           const std::string& name = "Launch", json params = json::object()) {
    return {{"id", id},           {"time_ms", timeMs}, {"session", "s-" + id.substr(0, 2)},
            {"service", service}, {"name", name},      {"params", params}};
}

// Puts the install and the first launch on the batch, not on its events. Tests that need them
// elsewhere build the JSON themselves.
json batchOf(const std::string& install, std::vector<json> events) {
    return {{"install_id", install}, {"first_launch_ms", kDay0}, {"events", events}};
}

// One database, one server and one checking connection serve the whole suite, and rows are not
// cleared between tests. Each test therefore needs an id prefix of its own for counting, and
// install ids of its own because requests are limited per install.
class CollectorServerTest : public ::testing::Test {
protected:
    // Order matters: the database must be up before the server is created with its URL, and the
    // server must be bound before a test can know the port. A failed ASSERT leaves the later
    // pointers null, which the teardown allows for.
    static void SetUpTestSuite() {
        s_pg = new te::testing::PgCluster();
        ASSERT_TRUE(s_pg->ok()) << s_pg->error();
        // The schema is the game's own events.json, so the event names and parameters used in
        // these tests must exist there.
        auto schema = EventSchema::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/events.json");
        ASSERT_TRUE(schema.value) << schema.error.message();
        std::string error;
        auto keys = WriteKeys::parse(std::string("desktop ") + kKey + "\nweb " + kOtherBuildKey + "\n",
                                     "test", &error);
        ASSERT_TRUE(keys) << error;
        s_log = new RequestLog();
        // Requests are handled off the test thread, so the lines are collected under a mutex, and
        // a test that reads them has to take it too.
        s_log->setSink([](const std::string& line) {
            std::lock_guard lock(s_linesMutex);
            s_lines.push_back(line);
        });
        CollectorConfig cfg;
        cfg.databaseUrl = s_pg->url();
        cfg.allowOrigin = kOrigin;
        cfg.threads = 4;
        // The server asks this for the time, so a test moves the clock by assigning s_now and need
        // not wait for real minutes to pass.
        cfg.clock = [] { return s_now.load(); };
        s_server = CollectorServer::create(cfg, std::move(*schema.value), std::move(*keys), *s_log, &error)
                       .release();
        ASSERT_TRUE(s_server) << error;
        // bind() returns the port before the listening thread starts. listen() gets a thread of
        // its own so that the test thread stays free to send requests.
        s_port = s_server->bind();
        ASSERT_GT(s_port, 0);
        s_thread = new std::thread([] { s_server->listen(); });
        // A connection separate from the server's sees only committed rows, so what the tests
        // count has really been stored.
        s_db = PgConnection::connect(s_pg->url(), &error).release();
        ASSERT_TRUE(s_db) << error;
    }
    // stop() lets listen() return, without which join() would wait forever. The server goes before
    // the log it was given, and the database cluster goes last, after its clients.
    static void TearDownTestSuite() {
        if (s_server) s_server->stop();
        if (s_thread) s_thread->join();
        delete s_thread;
        delete s_server;
        delete s_db;
        delete s_log;
        delete s_pg;
    }

    // A null key sends no X-Write-Key header at all, which is different from sending an empty one.
    // The result is false when no answer came, so callers assert it before reading the status.
    httplib::Result post(const std::string& body, const char* key = kKey, httplib::Headers extra = {}) {
        httplib::Client c("127.0.0.1", s_port);
        if (key) extra.emplace("X-Write-Key", key);
        return c.Post("/v1/batch", extra, body, "application/json");
    }
    // Counts the rows whose id starts with the prefix, and expects as many distinct ids as rows,
    // so each call also checks for duplicates. The prefix goes into a LIKE pattern, where a % or _
    // would act as a wildcard.
    int64_t countIds(const std::string& prefix) {
        PgResult r =
            s_db->exec("SELECT count(*), count(DISTINCT id) FROM events WHERE id LIKE $1 || '%'", {prefix});
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text(0, 0), r.text(0, 1));
        return static_cast<int64_t>(r.number(0, 0));
    }

    static inline te::testing::PgCluster* s_pg = nullptr;
    static inline CollectorServer* s_server = nullptr;
    static inline RequestLog* s_log = nullptr;
    static inline PgConnection* s_db = nullptr;
    static inline std::thread* s_thread = nullptr;
    static inline int s_port = 0;
    // Starts one hour into kDay0. It is atomic because the server's threads read it while a test
    // may set it, and a test that moves it leaves it moved for the tests that run after it.
    static inline std::atomic<int64_t> s_now{kDay0 + 3'600'000};
    static inline std::mutex s_linesMutex;
    static inline std::vector<std::string> s_lines;
};

TEST_F(CollectorServerTest, BatchSentTwiceIsStoredOnce) {
    const std::string body = batchOf("inst-twice", {event("tw-1", kDay0), event("tw-2", kDay0 + 10),
                                                    event("tw-3", kDay0 + kDayMs)})  // two day partitions
                                 .dump();
    auto first = post(body);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(json::parse(first->body)["stored"], 3);
    auto again = post(body);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // Nothing new is still a success: a client whose first answer was lost gets a 200 and can
    // forget the batch.
    EXPECT_EQ(json::parse(again->body)["stored"], 0);
    // A retry that overlaps: the old events are dropped, the new one kept; a duplicate within a batch too.
    auto overlap = post(
        batchOf("inst-twice", {event("tw-3", kDay0 + kDayMs), event("tw-4", kDay0), event("tw-4", kDay0)})
            .dump());
    ASSERT_TRUE(overlap);
    EXPECT_EQ(json::parse(overlap->body)["stored"], 1);
    // Three from the first batch, none from the repeat, one from the overlap.
    EXPECT_EQ(countIds("tw-"), 4);
}

TEST_F(CollectorServerTest, RefusesWhatIsTooLargeWith413) {
    // Ids run from prefix0 to prefix(n-1), so all of them are distinct and the stored count can
    // equal n.
    auto many = [](const std::string& prefix, int n) {
        std::vector<json> ev;
        for (int i = 0; i < n; ++i) ev.push_back(event(prefix + std::to_string(i), kDay0));
        return batchOf("inst-" + prefix, ev).dump();
    };
    std::string padded = batchOf("inst-big", {event("bg-1", kDay0)}).dump();
    // The spaces go in just before the closing brace, where JSON allows whitespace. The body stays
    // valid, and its size alone decides the answer.
    padded.insert(padded.size() - 1, std::string((1 << 20) - padded.size() + 1, ' '));  // 1 MiB + 1 byte
    std::string exact = batchOf("inst-exact", {event("ex-1", kDay0)}).dump();
    exact.insert(exact.size() - 1, std::string((1 << 20) - exact.size(), ' '));  // exactly 1 MiB
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* prefix;
        int stored;
    };
    // Both limits are inclusive: 1,000 events and exactly 1 MiB pass, one more of either is
    // refused.
    const Case cases[] = {
        {"1,000 events", many("th", 1000), 200, "th", 1000},
        {"1,001 events", many("tt", 1001), 413, "tt", 0},
        {"1 MiB + 1 byte", padded, 413, "bg-", 0},
        {"exactly 1 MiB", exact, 200, "ex-", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = post(c.body);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << r->body;
        // A refused body must leave no rows, not even the first 1,000 of the 1,001 events.
        EXPECT_EQ(countIds(c.prefix), c.stored);
    }
}

TEST_F(CollectorServerTest, RefusesEventsOutsideTheSchemaWith400) {
    const json lvl = {{"levelID", 3}};
    struct Case {
        const char* name;
        std::string body;
        const char* message;
    };
    // Puts a valid event, bd-ok, ahead of the bad one. The count at the end of the test would find
    // it if the server stored events up to the first error.
    auto one = [](json e) { return batchOf("inst-bad", {event("bd-ok", kDay0), e}).dump(); };
    // Length cases go just past their limit: 11 digits where 10 bytes are allowed, and an id of 2
    // + 63 = 65 characters where 64 are. The message column holds only a fragment of the expected
    // error.
    const Case cases[] = {
        {"not JSON", "{\"events\": [", "must be a JSON object"},
        {"no events", json{{"events", json::array()}}.dump(), "events is empty"},
        {"unknown event", one(event("bd-1", kDay0, "analytics", "NoSuchEvent")), "'NoSuchEvent' of service"},
        {"unknown service", one(event("bd-1", kDay0, "ads", "Launch")), "not an event in events.json"},
        {"parameter of the wrong type",
         one(event("bd-1", kDay0, "analytics", "levelComplete", {{"levelID", "3"}})),
         "'levelID' must be an integer"},
        {"parameter missing", one(event("bd-1", kDay0, "analytics", "levelComplete")),
         "'levelID' is missing"},
        {"parameter not in the schema", one(event("bd-1", kDay0, "analytics", "Launch", lvl)),
         "'levelID' is not"},
        {"text too long",
         one(event("bd-1", kDay0, "attribution", "af_level_achieved", {{"af_level", std::string(11, '9')}})),
         "longer than 10 bytes"},
        {"time before 2000", one(event("bd-1", 1000, "analytics", "Launch")), "time_ms = 1000"},
        {"id with a space", one(event("bd 1", kDay0)), "id may hold only"},
        {"id too long", one(event("bd" + std::string(63, 'x'), kDay0)), "id must have 1 to 64"},
        {"unknown field", one([] {
             auto e = event("bd-1", kDay0);
             e["extra"] = 1;
             return e;
         }()),
         "unknown field 'extra'"},
        {"two installs",
         [] {
             auto e = event("bd-1", kDay0);
             e["install_id"] = "someone-else";
             return batchOf("inst-bad", {event("bd-ok", kDay0), e}).dump();
         }(),
         "install_id differs"},
        {"nested deeper than 64 levels",
         [] {
             // Each level a few bytes, so that a copy a level at a time would take the stack down.
             const std::string deep = std::string(400'000, '[') + std::string(400'000, ']');
             // The brackets are spliced into the dumped text, so the test itself never builds the
             // nested value. At about 800,000 bytes the body stays under 1 MiB, so the nesting is
             // what gets it refused, and not its size.
             std::string e = event("bd-1", kDay0).dump();
             e.insert(e.size() - 1, ",\"install_id\":" + deep);
             return "{\"events\":[" + e + "]}";
         }(),
         "must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = post(c.body);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        // The fragment ties each 400 to its own reason; a case refused for some other fault would
        // fail here.
        EXPECT_NE(json::parse(r->body)["error"].get<std::string>().find(c.message), std::string::npos)
            << r->body;
    }
    EXPECT_EQ(countIds("bd"), 0) << "a refused batch stores none of its events";
}

TEST_F(CollectorServerTest, RefusesAMissingOrWrongKeyWith401AndNeverLogsIt) {
    const std::string body = batchOf("inst-key", {event("ky-1", kDay0)}).dump();
    struct Case {
        const char* name;
        const char* key;
        int status;
    };
    // The wrong key has the right length and differs in its last character only, and the prefix is
    // a true beginning of the key, so neither a partial nor a shortened match may pass.
    const Case cases[] = {
        {"missing", nullptr, 401},
        {"wrong", "test-key-0123456780", 401},
        {"a prefix of the key", "test-key", 401},
        {"another build's key", kOtherBuildKey, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = post(body, c.key);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << r->body;
    }
    // The same event was sent with all four keys and only the last was accepted. Its build is the
    // name listed beside that key, since the body says nothing about a build.
    PgResult r = s_db->exec("SELECT build FROM events WHERE id = 'ky-1'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.text(0, 0), "web");
    std::lock_guard lock(s_linesMutex);
    ASSERT_FALSE(s_lines.empty());
    // The lines cover every request logged by the suite so far, not just those of this test.
    for (const std::string& line : s_lines) {
        EXPECT_EQ(line.find("0123456789"), std::string::npos) << line;
        EXPECT_TRUE(json::parse(line).contains("status")) << line;
    }
}

TEST_F(CollectorServerTest, LimitsEachInstallTo20RequestsAMinuteWith429) {
    // Rounds down to a whole minute, so the offsets below count from the start of a limit window.
    const int64_t minute = (kDay0 + 7 * 3'600'000) / 60'000 * 60'000;
    s_now = minute + 45'500;  // 14.5 s left in this minute
    for (int i = 0; i < 20; ++i) {
        auto r = post(batchOf("inst-busy", {event("rl-" + std::to_string(i), kDay0)}).dump());
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << i;
    }
    auto over = post(batchOf("inst-busy", {event("rl-over", kDay0)}).dump());
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 429);
    // The 14.5 s are rounded up: after 14 s the client would still be inside the same minute and
    // be refused again.
    EXPECT_EQ(over->get_header_value("Retry-After"), "15");
    EXPECT_EQ(countIds("rl-over"), 0);
    auto other = post(batchOf("inst-calm", {event("rl-calm", kDay0)}).dump());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "the limit is per install";
    s_now = minute + 60'000;
    // The id refused above is sent again and accepted, as a client would do after waiting.
    auto next = post(batchOf("inst-busy", {event("rl-over", kDay0)}).dump());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200) << "a new minute, a new allowance";
}

TEST_F(CollectorServerTest, AnswersCorsForThePageOriginOnly) {
    httplib::Client c("127.0.0.1", s_port);
    // This is the preflight a browser sends before a cross-origin POST with a custom header. It
    // carries no write key, so it has to be answered without one.
    auto pre = c.Options("/v1/batch", {{"Origin", kOrigin},
                                       {"Access-Control-Request-Method", "POST"},
                                       {"Access-Control-Request-Headers", "content-type, x-write-key"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), kOrigin);
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("X-Write-Key"), std::string::npos);
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);

    auto stranger = c.Options("/v1/batch", {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 403);
    // Without this header a browser does not let the page go on, whatever the status says.
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));

    auto posted = post(batchOf("inst-cors", {event("co-1", kDay0)}).dump(), kKey, {{"Origin", kOrigin}});
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    // The answer to the POST itself needs the header as well, or the browser would withhold it
    // from the page even after a good preflight.
    EXPECT_EQ(posted->get_header_value("Access-Control-Allow-Origin"), kOrigin);
}

TEST_F(CollectorServerTest, HealthzAndBatchesFollowTheDatabase) {
    httplib::Client c("127.0.0.1", s_port);
    auto up = c.Get("/healthz");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 200);

    // Only the database stops. The server keeps running, so the checks after the restart show that
    // it recovers without being restarted itself.
    ASSERT_TRUE(s_pg->stop());
    auto down = c.Get("/healthz");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    // Kept so that the same bytes, with the same event id, go out both during the outage and after
    // it.
    const std::string body = batchOf("inst-down", {event("dn-1", kDay0)}).dump();
    auto refused = post(body);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503) << "no 2xx without a commit";
    EXPECT_FALSE(refused->get_header_value("Retry-After").empty());

    ASSERT_TRUE(s_pg->start());
    auto back = c.Get("/healthz");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    auto retried = post(body);
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->status, 200) << retried->body;
    // The suite's own connection was cut when the database stopped. It is replaced here for the
    // count below and for any test that runs later.
    delete s_db;
    std::string error;
    s_db = PgConnection::connect(s_pg->url(), &error).release();
    ASSERT_TRUE(s_db) << error;
    EXPECT_EQ(countIds("dn-"), 1);
}

TEST_F(CollectorServerTest, KeepsInstallAndFirstLaunchOfTheBatchOrTheEvent) {
    // This event carries both fields itself and is sent in a batch that has neither.
    json perEvent = event("in-2", kDay0);
    perEvent["install_id"] = "inst-own";
    perEvent["first_launch_ms"] = kDay0 - kDayMs;
    const std::string bodies[] = {
        json{{"events", {event("in-1", kDay0)}}}.dump(),  // today's game: neither field
        json{{"events", {perEvent}}}.dump(),
        batchOf("inst-batch", {event("in-3", kDay0)}).dump(),
    };
    for (const std::string& b : bodies) {
        auto r = post(b);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
    }
    PgResult r =
        s_db->exec("SELECT id, install_id, first_launch_ms FROM events WHERE id LIKE 'in-%' ORDER BY id");
    ASSERT_EQ(r.rows.size(), 3u);
    // A field that was not sent is stored as NULL, not as an empty string or a zero, so
    // has_value() is checked instead of the text.
    EXPECT_FALSE(r.rows[0][1].has_value());
    EXPECT_FALSE(r.rows[0][2].has_value());
    EXPECT_EQ(r.text(1, 1), "inst-own");
    EXPECT_EQ(r.text(1, 2), std::to_string(kDay0 - kDayMs));
    EXPECT_EQ(r.text(2, 1), "inst-batch");
    EXPECT_EQ(r.text(2, 2), std::to_string(kDay0));
}

// The rows travel to the database as array literals: a text that looks like their syntax must arrive
// as it was sent.
TEST_F(CollectorServerTest, StoresTextParamsExactlyAsSent) {
    // In an array literal an unquoted NULL is a null, outer spaces are dropped, and quotes,
    // backslashes, braces and commas are syntax. Each text must also fit the 10 bytes allowed for
    // af_level: "back\slash" uses all ten, and the accented one takes 2 + 1 + 3 = 6.
    const std::vector<std::string> texts = {"",      "NULL", "a\"b", "back\\slash", "{,}",
                                            " x y ", "é 字", "\\\"", "'quoted'"};
    std::vector<json> events;
    for (size_t i = 0; i < texts.size(); ++i)
        events.push_back(event("tx-" + std::to_string(i), kDay0, "attribution", "af_level_achieved",
                               {{"af_level", texts[i]}}));
    auto r = post(batchOf("inst-texts", events).dump());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // Sorts by the number after "tx-", so row i matches texts[i] even if the list grows past ten
    // entries, where a sort by text would put tx-10 before tx-2.
    PgResult rows =
        s_db->exec("SELECT params->>'af_level' FROM events WHERE id LIKE 'tx-%' ORDER BY substr(id, 4)::int");
    ASSERT_TRUE(rows.ok) << rows.error;
    ASSERT_EQ(rows.rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows.text(i, 0), texts[i]) << i;
}

}  // namespace
}  // namespace te::collector
