// The game's analytics reach the team's database: a real PostgreSQL, the real collector and the game
// binary playing with the bot. Every event the game recorded arrives once, also when the collector is
// killed in the middle of a run and another takes its place.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "collector/PgConnection.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/local/EventOutbox.h"
#include "support/ChildProcess.h"
#include "support/PgCluster.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

namespace {

using te::testing::ChildProcess;

// The key the shipped build carries: the collector lets that build in.
std::string shippedWriteKey() {
    std::ifstream in(te::testing::shippedAssets() + "/data/services.json");
    return nlohmann::json::parse(in).at("Custom_Analytics").at("collectorWriteKey").get<std::string>();
}

class Collector {
public:
    Collector(const std::string& database, const std::string& keysFile, int port)
        : m_process(ChildProcess::Options{
              .argv = {te::testing::collectorBinary(), "--database", database, "serve", "--keys-file", keysFile,
                       "--port", std::to_string(port), "--rate-limit", "100000"},
              .env = {"ASAN_OPTIONS=detect_leaks=0"}}) {}

    /// Reads the log up to the "listening" line; the batch address, or empty.
    std::string waitListening() {
        while (auto line = m_process.line(60)) {
            auto j = nlohmann::json::parse(*line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "listening") return j.value("url", "");
        }
        return {};
    }
    void kill() {
        m_process.kill(SIGKILL);
        m_process.wait(60);
    }

private:
    ChildProcess m_process;
};

int portOf(const std::string& url) {
    const auto colon = url.rfind(':');
    return std::stoi(url.substr(colon + 1));
}

TEST(AnalyticsUploadEndToEnd, EveryEventOfTheRunsIsStoredOnceAcrossACollectorRestart) {
    te::testing::PgCluster pg;
    ASSERT_TRUE(pg.ok()) << pg.error();
    te::testing::TempDir dir;
    const std::string keys = (dir.path() / "keys").string();
    std::ofstream(keys) << "desktop " << shippedWriteKey() << "\n";
    const std::string data = (dir.path() / "data").string();

    auto first = std::make_unique<Collector>(pg.url(), keys, 0);
    const std::string url = first->waitListening();
    ASSERT_FALSE(url.empty());
    auto game = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--analytics-url", url, "--data-dir", data});
        return te::testing::gameProcess(std::move(args));
    };

    ASSERT_EQ(ChildProcess::run(game({"--autoplay", "--levels", "2"})), 0);

    // A longer run, and the collector dies once it has finished its first level.
    std::unique_ptr<Collector> second;
    {
        ChildProcess run(game({"--autoplay", "--levels", "5"}));
        ASSERT_TRUE(run.line(120)) << "the game printed no level line";
        first->kill();
        second = std::make_unique<Collector>(pg.url(), keys, portOf(url));
        ASSERT_EQ(second->waitListening(), url);
        EXPECT_EQ(ChildProcess::exitCode(run.wait()), 0);
    }
    // Short runs without the bot deliver what the longer one still held.
    for (int drain = 0; drain < 4; ++drain) {
        ASSERT_EQ(ChildProcess::run(game({"--seconds", "60"})), 0);
        te::EventOutbox outbox;
        std::string error;
        ASSERT_TRUE(outbox.openToRead(data, &error)) << error;
        auto events = outbox.tail();
        const std::string last = events.back().session;
        bool pending = false;
        for (auto& e : events) pending = pending || (!e.sent && e.session != last);
        if (!pending) break;
    }

    te::EventOutbox outbox;
    std::string error;
    ASSERT_TRUE(outbox.openToRead(data, &error)) << error;
    const auto events = outbox.tail();
    ASSERT_GT(events.size(), 20u);
    auto db = te::collector::PgConnection::connect(pg.url(), &error);
    ASSERT_TRUE(db) << error;
    te::collector::PgResult rows = db->exec("SELECT id, count(*), min(install_id), min(first_launch_ms) FROM events GROUP BY id");
    ASSERT_TRUE(rows.ok) << rows.error;
    std::map<std::string, int> stored;
    std::set<std::string> installs;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        stored[rows.text(r, 0)] = static_cast<int>(rows.number(r, 1));
        installs.insert(rows.text(r, 2));
        EXPECT_GT(rows.number(r, 3), 0) << rows.text(r, 0) << " has no first-launch time";
    }
    const std::string lastSession = events.back().session;
    size_t checked = 0;
    for (auto& e : events) {
        if (e.session == lastSession && !e.sent) continue;  // the last drain's own tail may still wait
        EXPECT_TRUE(e.sent) << e.id << " " << e.name << " was never delivered";
        EXPECT_EQ(stored[e.id], 1) << e.id << " " << e.name;
        ++checked;
    }
    EXPECT_GT(checked, 20u);
    // Nothing arrived that the game did not record, and all of it from one install.
    std::set<std::string> recorded;
    for (auto& e : events) recorded.insert(e.id);
    for (auto& [id, n] : stored) EXPECT_TRUE(recorded.count(id)) << id;
    EXPECT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs.begin()->size(), 32u);

    // The morning report of these runs: one player, and the levels the bot completed in the funnel.
    const std::string chart = (dir.path() / "report.png").string();
    int code = -1;
    const std::string report = ChildProcess::output(
        {.argv = {te::testing::collectorBinary(), "--database", pg.url(), "report", "--out", chart},
         .env = {"ASAN_OPTIONS=detect_leaks=0"}},
        code);
    ASSERT_EQ(code, 0) << report;
    for (const char* table : {"Daily players and sessions", "Retention by first-launch day", "Level funnel",
                              "Ads shown per player", "Booster and gift uptake"})
        EXPECT_NE(report.find(table), std::string::npos) << table << "\n" << report;
    const auto png = te::readFileBytes(chart);
    ASSERT_TRUE(png) << report;
    EXPECT_EQ(png->substr(1, 3), "PNG");
}

}  // namespace
