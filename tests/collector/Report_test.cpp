// The report's tables from a known set of events stored in a PostgreSQL of the test's own.
#include "collector/Report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "collector/EventSchema.h"
#include "collector/EventStore.h"
#include "collector/IngestBatch.h"
#include "collector/PgConnection.h"
#include "collector/ReportChart.h"
#include "engine/core/FileBytes.h"
#include "support/PgCluster.h"
#include "support/TempDir.h"

namespace te::collector {
namespace {

using nlohmann::json;
constexpr int64_t kDay0 = 1767225600000;  // 2026-01-01 00:00 UTC
// Adding whole multiples to kDay0 lands on midnight UTC: kDay0 + 7 * kDayMs is 2026-01-08.
constexpr int64_t kDayMs = 86'400'000;

// An unknown title records a non-fatal failure and yields an empty table, so the caller's
// comparison still runs. ASSERT_ macros cannot be used in a function that returns a value. The
// fallback is static because a reference to it is returned.
const ReportTable& table(const Report& r, const std::string& title) {
    for (const ReportTable& t : r.tables)
        if (t.title == title) return t;
    ADD_FAILURE() << "no table " << title;
    static ReportTable none;
    return none;
}

TEST(Report, TablesFromAKnownSetOfEvents) {
    te::testing::PgCluster pg;
    ASSERT_TRUE(pg.ok()) << pg.error();
    auto schema = EventSchema::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/events.json");
    ASSERT_TRUE(schema.value) << schema.error.message();
    std::string error;
    auto store = EventStore::open(pg.url(), &error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->ensureSchema(kDay0, 2, 10, &error)) << error;

    // Three players who first launched on day 0: A comes back on days 1 and 7, B on day 1 only, C never.
    // A completes levels 1-3, B level 1; A watches two rewarded videos (one a coin booster) and one
    // interstitial; B one interstitial. D first launched on day 1 and plays that day only.
    int n = 0;
    // One counter serves all players, so no event id repeats. The session string is built from the
    // day alone, so the players of a day share it: day 0 gives s20454 (1767225600000 / 86400000).
    // Params default to an empty object, as a default-constructed json would be null.
    auto ev = [&](int64_t t, const char* service, const char* name, json params = json::object()) {
        return json{{"id", "e-" + std::to_string(++n)},
                    {"time_ms", t},
                    {"session", "s" + std::to_string(t / kDayMs)},
                    {"service", service},
                    {"name", name},
                    {"params", params}};
    };
    // Takes one player's events the whole way: dumped to text, read against the schema into rows,
    // then stored. A failed ASSERT_ leaves only this lambda; the test goes on, already marked as
    // failed.
    auto send = [&](const std::string& install, int64_t firstLaunch, std::vector<json> events) {
        json b = {{"install_id", install}, {"first_launch_ms", firstLaunch}, {"events", events}};
        IngestBatch batch = IngestBatch::read(b.dump(), *schema.value);
        ASSERT_EQ(batch.status, 200) << batch.message;
        StoreOutcome o = store->store(batch.rateKey, batch.rows, "test", kDay0, 1000);
        ASSERT_EQ(o.kind, StoreOutcome::Kind::Stored) << o.error;
    };
    const json key = {{"key", ""}};
    send("A", kDay0,
         {ev(kDay0 + 1000, "analytics", "Launch"),
          ev(kDay0 + 2000, "analytics", "levelComplete", {{"levelID", 1}}),
          ev(kDay0 + 3000, "analytics", "levelComplete", {{"levelID", 2}}),
          ev(kDay0 + 4000, "attribution", "af_RewardVideo_Displayed", key),
          ev(kDay0 + 4100, "attribution", "RV_CoinBoost", key),
          ev(kDay0 + 5000, "attribution", "af_Interstitial_Displayed", key),
          ev(kDay0 + kDayMs + 1000, "analytics", "levelComplete", {{"levelID", 3}}),
          ev(kDay0 + kDayMs + 2000, "attribution", "af_RewardVideo_Displayed", key),
          ev(kDay0 + 7 * kDayMs + 1000, "analytics", "Launch")});
    send("B", kDay0 + 500,
         {ev(kDay0 + 6000, "analytics", "levelComplete", {{"levelID", 1}}),
          ev(kDay0 + 7000, "attribution", "af_Interstitial_Displayed", key),
          ev(kDay0 + kDayMs + 3000, "analytics", "Launch")});
    send("C", kDay0 + 900, {ev(kDay0 + 8000, "analytics", "Launch")});
    send("D", kDay0 + kDayMs, {ev(kDay0 + kDayMs + 4000, "analytics", "Launch")});

    auto db = PgConnection::connect(pg.url(), &error);
    ASSERT_TRUE(db) << error;
    Report rep = Report::build(*db, *schema.value, "2026-01-01");
    ASSERT_TRUE(rep.error.empty()) << rep.error;
    using Rows = std::vector<std::vector<std::string>>;
    // Day 0 has nine events: six of A, two of B, one of C. Day 1 has four: two of A, one each of B
    // and D. Days without events get no row.
    EXPECT_EQ(
        table(rep, "Daily players and sessions").rows,
        (Rows{{"2026-01-01", "3", "1", "9"}, {"2026-01-02", "3", "1", "4"}, {"2026-01-08", "1", "1", "1"}}));
    // Of the three players of day 0, A and B are back on day 1 (2 / 3) and A alone on day 7 (1 /
    // 3). D's only event falls on D's own first day, which is no return.
    EXPECT_EQ(table(rep, "Retention by first-launch day").rows,
              (Rows{{"2026-01-01", "3", "2", "66.7%", "1", "33.3%"},
                    {"2026-01-02", "1", "0", "0.0%", "0", "0.0%"}}));
    // The shares are of all four players, not of those who finished the level before: 2 / 4 for
    // level 1, 1 / 4 for levels 2 and 3.
    EXPECT_EQ(table(rep, "Level funnel").rows,
              (Rows{{"1", "2", "50.0%"}, {"2", "1", "25.0%"}, {"3", "1", "25.0%"}}));
    // Counts are divided by the day's players: on day 0 one rewarded video gives 1 / 3 and two
    // interstitials 2 / 3. RV_CoinBoost does not count as another video.
    EXPECT_EQ(table(rep, "Ads shown per player").rows, (Rows{{"2026-01-01", "3", "1", "0.33", "2", "0.67"},
                                                             {"2026-01-02", "3", "1", "0.33", "0", "0.00"},
                                                             {"2026-01-08", "1", "0", "0.00", "0", "0.00"}}));
    // A's single RV_CoinBoost is one user of four and 1 / 4 uses per player. The gift row is there
    // even with no gift event.
    EXPECT_EQ(table(rep, "Booster and gift uptake").rows,
              (Rows{{"booster", "1", "25.0%", "1", "0.25"}, {"gift", "0", "0.0%", "0", "0.00"}}));
    // From a later day on, the earlier days are left out.
    Report later = Report::build(*db, *schema.value, "2026-01-02");
    EXPECT_EQ(table(later, "Daily players and sessions").rows.size(), 2u);

    // The chart is a PNG.
    te::testing::TempDir dir;
    ASSERT_TRUE(ReportChart::save(rep, (dir / "r.png").string(),
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &error))
        << error;
    auto png = readFileBytes(dir / "r.png");
    ASSERT_TRUE(png);
    // A PNG begins with the byte 0x89 and then these letters, hence offset 1.
    EXPECT_EQ(png->substr(1, 3), "PNG");
}

// A database made by an earlier collector (the id in the database's collation, the report's two old
// b-trees) gets the report's BRIN index and loses the b-trees; its events stay and the report reads them.
TEST(Report, ADatabaseOfAnEarlierCollectorGetsTheReportsIndexes) {
    te::testing::PgCluster pg;
    ASSERT_TRUE(pg.ok()) << pg.error();
    std::string error;
    auto db = PgConnection::connect(pg.url(), &error);
    ASSERT_TRUE(db) << error;
    PgResult old = db->script(R"sql(
        CREATE TABLE events (id text NOT NULL, day date NOT NULL, time_ms bigint NOT NULL,
            received_at timestamptz NOT NULL DEFAULT now(), install_id text, first_launch_ms bigint,
            session text NOT NULL, service text NOT NULL, name text NOT NULL,
            params jsonb NOT NULL DEFAULT '{}', build text NOT NULL, PRIMARY KEY (id, day))
            PARTITION BY RANGE (day);
        CREATE TABLE events_default PARTITION OF events DEFAULT;
        CREATE TABLE events_20260101 PARTITION OF events FOR VALUES FROM ('2026-01-01') TO ('2026-01-02');
        CREATE INDEX events_day_name ON events (day, name);
        CREATE INDEX events_install_day ON events (install_id, day);
        INSERT INTO events (id, day, time_ms, install_id, first_launch_ms, session, service, name, build)
            VALUES ('old-1', '2026-01-01', 1767225601000, 'A', 1767225600000, 's', 'analytics', 'Launch', 'old');
    )sql");
    ASSERT_TRUE(old.ok) << old.error;

    auto store = EventStore::open(pg.url(), &error);
    ASSERT_TRUE(store) << error;
    // The second pass meets a database already converted and must succeed too.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(store->ensureSchema(kDay0, 0, 2, &error)) << error;
    // Gives a table's indexes as one string, sorted by access method so that brin precedes btree.
    // If the query fails, its error text is returned and shows in the failed comparison.
    auto indexes = [&](const std::string& table) {
        PgResult r = db->exec(
            "SELECT string_agg(c.relname || ' ' || am.amname, ', ' ORDER BY am.amname) FROM pg_index i "
            "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_am am ON am.oid = c.relam "
            "WHERE i.indrelid = $1::regclass",
            {table});
        // string_agg over no rows yields one row holding NULL, so the cell is checked before it is
        // read.
        return r.ok && !r.rows.empty() && r.rows[0][0] ? *r.rows[0][0] : r.error;
    };
    // The whole list is compared, so an old b-tree left behind fails here.
    EXPECT_EQ(indexes("events"), "events_day_brin brin, events_pkey btree");
    // A partition made now has it too, as each one after it will.
    EXPECT_EQ(indexes("events_20260103"), "events_20260103_day_idx brin, events_20260103_pkey btree");

    auto schema = EventSchema::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/events.json");
    ASSERT_TRUE(schema.value) << schema.error.message();
    Report rep = Report::build(*db, *schema.value, "2026-01-01");
    ASSERT_TRUE(rep.error.empty()) << rep.error;
    EXPECT_EQ(table(rep, "Daily players and sessions").rows,
              (std::vector<std::vector<std::string>>{{"2026-01-01", "1", "1", "1"}}));
}

}  // namespace
}  // namespace te::collector
