// The economy end to end: the real game binary, headless, on one data folder, its date set with
// --wall-clock. A launch and one two hours later show the offline window counting up and then the
// booster offer, which the bot takes through its buttons; a booster survives SIGKILL; the gifts
// fall due and their notifications are scheduled; a press on the gift button, put into a recorded
// launch and replayed, opens the gift.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording/RecordedFrame.h"
#include "app/recording/RecordingFile.h"
#include "economy/StoredTime.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/local/LocalNotifications.h"
#include "level/PlayData.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/AssetsCopy.h"
#include "support/game/GameFiles.h"

using namespace tessera;

namespace fs = std::filesystem;

namespace {

using te::testing::ChildProcess;

// The game with `args`, its stdout in `out` and its stderr next to it (`out` + ".err").
int runGame(std::vector<std::string> args, const fs::path& out) {
    ChildProcess::Options o = te::testing::gameProcess(std::move(args));
    o.out = ChildProcess::Sink::toFile(out);
    o.err = ChildProcess::Sink::toFile(out.string() + ".err");
    return ChildProcess::run(std::move(o));
}

std::vector<nlohmann::json> traceOf(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) {
        auto j = nlohmann::json::parse(l, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

bool shows(const nlohmann::json& frame, const char* popup) {
    for (const auto& p : frame.value("popups", nlohmann::json::array()))
        if (p == popup) return true;
    return false;
}

std::string iso(int64_t ms) {
    const std::time_t s = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// One stored key as `tessera prefs` prints it: "key store type value".
std::string storedValue(const fs::path& dataDir, const std::string& key, const fs::path& scratch) {
    const fs::path out = scratch / "prefs.txt";
    if (runGame({"prefs", "--data-dir", dataDir.string()}, out) != 0) return {};
    std::ifstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string k, store, type, value;
        if (w >> k >> store >> type >> value && k == key) return value;
    }
    return {};
}

const int64_t kTen = *te::WallClock::parseIso("2026-03-01T10:00:00Z");

// The shipped assets with the booster offer switched on at start-up (it ships off).
std::string assetsWithBoosterOffer(const fs::path& dir) {
    const te::testing::AssetsCopy copy(dir / "assets");
    copy.replace("settings.json", "\"BOOST_POPUP_ENABLED\": 0", "\"BOOST_POPUP_ENABLED\": 1");
    return copy.str();
}

TEST(Economy_e2e, TwoHoursAwayShowsTheOfflineWindowThenTheBoosterOffer) {
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    const std::string assets = assetsWithBoosterOffer(dir.path());
    ASSERT_EQ(runGame({"--headless", "--seconds", "3", "--data-dir", data.string(), "--wall-clock", iso(kTen),
                       "--assets", assets},
                      dir / "first.txt"),
              0);
    const fs::path trace = dir / "second.trace";
    ASSERT_EQ(runGame({"--headless", "--autoplay", "--seconds", "8", "--data-dir", data.string(), "--assets", assets,
                       "--wall-clock",
                       iso(kTen + 2 * 3600 * 1000), "--trace", trace.string()},
                      dir / "second.txt"),
              0);
    const auto frames = traceOf(trace);
    ASSERT_FALSE(frames.empty());
    // The offline window opens, counts up to 600 for the hour the defaults count, and closes through
    // the bot's press on its collect button; then the booster offer opens.
    int opened = -1, counted = -1, closed = -1, offer = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        const int n = static_cast<int>(i);
        if (opened < 0 && shows(f, "OfflineWindow")) opened = n;
        if (opened >= 0 && counted < 0 && f["offline"]["lbl_amount"] == "<sprite=0>600") counted = n;
        if (counted >= 0 && closed < 0 && !shows(f, "OfflineWindow")) closed = n;
        if (closed >= 0 && offer < 0 && shows(f, "BoosterWindow")) offer = n;
        if (offer < 0) {
            EXPECT_FALSE(shows(f, "BoosterWindow")) << "frame " << n << ": one popup at a time";
        }
    }
    ASSERT_GE(opened, 0);
    EXPECT_NEAR(frames[static_cast<size_t>(opened)]["time"].get<double>(), 1.0, 0.05);
    ASSERT_GT(counted, opened);
    EXPECT_NEAR(frames[static_cast<size_t>(counted)]["time"].get<double>() -
                    frames[static_cast<size_t>(opened)]["time"].get<double>(),
                1.5, 0.05);
    EXPECT_FLOAT_EQ(frames[static_cast<size_t>(counted)]["offline"]["amount"].get<float>(), 600);
    ASSERT_GT(closed, counted);
    ASSERT_GT(offer, closed);
    const std::string log = te::readFileBytes(data / "tessera.log").value_or("");
    EXPECT_NE(log.find("offline rate 10 time Diff1"), std::string::npos);
}

TEST(Economy_e2e, BoosterSurvivesAKillLessTheTimeAway) {
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    // The bot takes the offer and watches the video; the run is killed while the booster runs,
    // after its first save in play.
    const std::string assets = assetsWithBoosterOffer(dir.path());
    ChildProcess::Options o = te::testing::gameProcess({"--headless", "--autoplay", "--seconds", "80000",
                                                        "--data-dir", data.string(), "--assets", assets,
                                                        "--wall-clock", iso(kTen), "--trace", "/dev/stdout"});
    o.err = ChildProcess::Sink::toFile(dir / "run.err");
    ChildProcess c(std::move(o));
    ASSERT_TRUE(c.started()) << c.error();
    // The run goes far faster than real time: follow its trace on the pipe as it is written (the
    // run's own lines on it are not JSON) and kill it as soon as the booster has run a few seconds;
    // ten minutes of the game's time is far more than the offer and its video take.
    bool running = false;
    double traced = 0;
    while (!running && traced < 600) {
        const auto l = c.line();
        if (!l) break;
        const auto j = nlohmann::json::parse(*l, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        traced = j.value("realtime", 0.0);
        if (!j.contains("booster") || !j["booster"].is_object()) continue;
        const auto& b = j["booster"];
        running = b["isTicking"] == true && b["remainingDuration"].get<float>() < 293;
    }
    c.kill(SIGKILL);
    c.wait();
    ASSERT_TRUE(running) << "the booster never ran: " << te::readFileBytes(dir / "run.err").value_or("");

    const float saved = std::stof(storedValue(data, "remainingDuration_0", dir.path()));
    const auto savedAt = StoredTime::Parse(storedValue(data, "boosterCurrentTime", dir.path()));
    ASSERT_TRUE(savedAt);
    EXPECT_GT(saved, 1);
    EXPECT_LT(saved, 295);  // saved while it ran (each second), not only at the start

    const int64_t back = (*savedAt + 150'000) / 1000 * 1000;  // --wall-clock has whole seconds
    const fs::path trace2 = dir / "back.trace";
    ASSERT_EQ(runGame({"--headless", "--seconds", "2", "--data-dir", data.string(), "--wall-clock", iso(back),
                       "--trace", trace2.string()},
                      dir / "back.txt"),
              0);
    const auto frames = traceOf(trace2);
    ASSERT_GT(frames.size(), 100u);
    const double away = static_cast<double>(back - *savedAt) / 1000.0;
    const auto& early = frames[5];  // the time away is taken off 0.02 s after start
    EXPECT_NEAR(early["booster"]["remainingDuration"].get<double>(), saved - away, 1.0);
    EXPECT_TRUE(early["booster"]["isTicking"].get<bool>());
    const auto& last = frames.back();
    EXPECT_TRUE(last["booster"]["isBoosterActive"].get<bool>());
    const double start = frames.front()["booster"]["scale"].get<double>();
    const auto play = tessera::PlayData::load(te::testing::shippedAssets() + "/data/play.json");
    ASSERT_TRUE(play) << play.error.message();
    EXPECT_NEAR(last["booster"]["scale"].get<double>(), start * play.value->scooper.boostMultiplierScale, 1e-3);
}

TEST(Economy_e2e, GiftsFallDueAndTheOthersAreScheduled) {
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    ASSERT_EQ(runGame({"--headless", "--seconds", "2", "--data-dir", data.string(), "--wall-clock", iso(kTen)},
                      dir / "first.txt"),
              0);
    auto pendingNow = [&] {
        te::LocalNotifications store;
        EXPECT_TRUE(store.open(data.string()));
        return store.pending();
    };
    const int64_t hour = 3'600'000;
    const std::vector<int> hours = {24, 48, 72, 120, 168};
    {
        const auto pending = pendingNow();
        ASSERT_EQ(pending.size(), 5u);
        for (size_t i = 0; i < pending.size(); ++i) {
            EXPECT_EQ(pending[i].id, static_cast<int>(i));
            EXPECT_NEAR(static_cast<double>(pending[i].dueMs), static_cast<double>(kTen + hours[i] * hour), 2000.0);
            EXPECT_EQ(pending[i].title, "Gorvix");
            EXPECT_TRUE(pending[i].message.ends_with(" \xF0\x9F\x9A\x97\xF0\x9F\x92\xA8\xF0\x9F\x8E\x81"));
        }
    }
    // Past the first gift's hour: its number is on the gift button, and only the later gifts wait.
    const fs::path trace = dir / "later.trace";
    ASSERT_EQ(runGame({"--headless", "--seconds", "2", "--data-dir", data.string(), "--wall-clock",
                       iso(kTen + 25 * hour), "--trace", trace.string()},
                      dir / "later.txt"),
              0);
    const auto frames = traceOf(trace);
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(shows(frames.back(), "giftButton"));
    EXPECT_EQ(storedValue(data, "takenstatus0", dir.path()), "1");
    const auto pending = pendingNow();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending.front().id, 1);
    EXPECT_NEAR(static_cast<double>(pending.front().dueMs), static_cast<double>(kTen + 48 * hour), 2000.0);
}

// Copies a recording, adding a finger's press at `at` to frame `frame` and its release to the next
// frame; the other records are kept byte for byte.
void addTap(const fs::path& from, const fs::path& to, int frame, te::Vector2 at) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    int added = 0;
    for (std::string line; std::getline(in, line);) {
        // "<length> <crc32> <json>"
        const size_t json = line.find(' ', line.find(' ') + 1) + 1;
        auto j = nlohmann::json::parse(line.substr(json), nullptr, false);
        tessera::RecordedFrame f;
        std::string why;
        if (!j.is_discarded() && j.value("t", "") == "frame" && tessera::RecordedFrame::fromJson(j, f, why) &&
            (f.frame == frame || f.frame == frame + 1)) {
            te::InputEvent e;
            e.type = f.frame == frame ? te::InputEvent::Type::PointerDown : te::InputEvent::Type::PointerUp;
            e.position = at;
            f.inputs.push_back(e);
            const std::string text = f.toJson().dump();
            line = fmt::format("{} {:08x} {}", text.size(), tessera::crc32(text), text);
            ++added;
        }
        out << line << '\n';
    }
    EXPECT_EQ(added, 2) << "the recording has no frames " << frame << " and " << frame + 1;
}

nlohmann::json collectionOf(const fs::path& dataDir, const fs::path& scratch) {
    const fs::path out = scratch / "collection.json";
    EXPECT_EQ(runGame({"collection", "--json", "--data-dir", dataDir.string()}, out), 0);
    return nlohmann::json::parse(te::readFileBytes(out).value_or(""), nullptr, false);
}

// A launch past the first gift's hour is recorded; a finger's press on the gift button is put into
// the recording and replayed: the gift's vehicle is unlocked and the carousel opens on it, and the
// notifications waiting are exactly the gifts not yet taken.
TEST(Economy_e2e, PressingTheGiftButtonUnlocksItsVehicleInTheCarousel) {
    te::testing::TempDir dir;
    const fs::path data = dir / "data", replayed = dir / "replayed";
    const int64_t hour = 3'600'000;
    ASSERT_EQ(runGame({"--headless", "--seconds", "2", "--data-dir", data.string(), "--wall-clock", iso(kTen)},
                      dir / "first.txt"),
              0);
    const fs::path rec = dir / "later.rec", trace = dir / "later.trace";
    ASSERT_EQ(runGame({"--headless", "--seconds", "4", "--data-dir", data.string(), "--wall-clock",
                       iso(kTen + 25 * hour), "--record", rec.string(), "--trace", trace.string()},
                      dir / "later.txt"),
              0);
    const std::string economy =
        te::readFileBytes(te::testing::shippedAssets() + "/data/economy.json").value_or("");
    const auto gifts = nlohmann::json::parse(economy)["Gift_Manager"]["retention_gift"];
    ASSERT_EQ(gifts.size(), 5u);
    const int vehicle = gifts[0]["giftItem"];

    // Left alone, the launch shows the first gift's number and unlocks nothing.
    const auto frames = traceOf(trace);
    ASSERT_GT(frames.size(), 200u);
    // The press comes at once, before the start-up queue opens the offline window over the menu.
    const int press = 30;
    const auto& gift = frames[press]["gift"];
    EXPECT_EQ(gift["number"], "1");
    ASSERT_TRUE(gift["button"].is_array());
    EXPECT_TRUE(frames.back()["gift"]["carousel"].is_null());
    EXPECT_FALSE(collectionOf(data, dir.path())["vehicles"][vehicle]["unlocked"].get<bool>());

    const fs::path tapped = dir / "tapped.rec", replayTrace = dir / "replay.trace";
    addTap(rec, tapped, press, {gift["button"][0].get<float>(), gift["button"][1].get<float>()});
    ASSERT_EQ(runGame({"--replay", tapped.string(), "--data-dir", replayed.string(), "--trace", replayTrace.string()},
                      dir / "replay.txt"),
              0)
        << te::readFileBytes(dir / "replay.txt.err").value_or("");
    const auto after = traceOf(replayTrace);
    ASSERT_EQ(after.size(), frames.size());
    // The fade, then the carousel on the gift's vehicle; the button is gone.
    int opened = -1;
    for (size_t i = 0; i < after.size() && opened < 0; ++i)
        if (after[i]["gift"]["carousel"] == vehicle) opened = static_cast<int>(i);
    ASSERT_GT(opened, press) << "the carousel never showed the gift's vehicle";
    // The button acts on the release, then the screen fades for 0.3 s.
    EXPECT_NEAR(after[static_cast<size_t>(opened)]["time"].get<double>() - after[press + 1]["time"].get<double>(),
                0.3, 0.04);
    EXPECT_TRUE(after[static_cast<size_t>(opened) - 1]["gift"]["carousel"].is_null());
    EXPECT_TRUE(after.back()["gift"]["button"].is_null());
    EXPECT_EQ(after.back()["gift"]["carousel"], vehicle);
    const auto collection = collectionOf(replayed, dir.path());
    EXPECT_TRUE(collection["vehicles"][vehicle]["unlocked"].get<bool>());
    EXPECT_FALSE(collection["vehicles"][gifts[1]["giftItem"].get<int>()]["unlocked"].get<bool>());
    // The run quit with the carousel open: the player's own choice is still the stored one.
    EXPECT_EQ(collection["selected"], collectionOf(data, dir.path())["selected"]);
    EXPECT_NE(collection["selected"], vehicle);

    // Waiting: the four gifts after the first, each at its hour with its message.
    te::LocalNotifications store;
    ASSERT_TRUE(store.open(replayed.string()));
    const auto pending = store.pending();
    ASSERT_EQ(pending.size(), 4u);
    for (size_t i = 0; i < pending.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& g = gifts[i + 1];
        EXPECT_EQ(pending[i].id, static_cast<int>(i) + 1);
        EXPECT_NEAR(static_cast<double>(pending[i].dueMs),
                    static_cast<double>(kTen) + g["hours"].get<double>() * static_cast<double>(hour), 2000.0);
        EXPECT_EQ(pending[i].title, "Gorvix");
        EXPECT_EQ(pending[i].message,
                  g["notificatonMessage"].get<std::string>() + " \xF0\x9F\x9A\x97\xF0\x9F\x92\xA8\xF0\x9F\x8E\x81");
    }
}

TEST(Economy_e2e, WallClockOptionRefusesWhatIsNotADate) {
    te::testing::TempDir dir;
    for (const char* bad : {"2026-03-01", "2026-02-30T10:00:00Z", "2026-03-01T25:00:00Z", "now", "2026-03-01T10:00:00"})
        EXPECT_NE(runGame({"--headless", "--seconds", "0.1", "--data-dir", (dir / "d").string(), "--wall-clock", bad},
                          dir / "bad.txt"),
                  0)
            << bad;
    EXPECT_EQ(te::WallClock::parseIso("2026-03-01T10:00:00Z"), 1772359200000);
    EXPECT_EQ(te::WallClock::parseIso("2024-02-29T00:00:00Z"), 1709164800000);
}

}  // namespace
