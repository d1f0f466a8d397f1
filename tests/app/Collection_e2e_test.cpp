// The collection end to end through the real binary. The bot completes the level that unlocks the
// first level-gated vehicle, and `tessera collection --json` then reads it from the data folder.
//
// Presses on the collection's own buttons reach the binary as a recording it replays: the real game
// session runs in this process with the recorder on, a finger presses the tiles' buttons where they
// are on screen (the rewarded video of the local ad network plays to its end and is closed with its
// close button, as a player does), and `tessera --replay` feeds the same presses to the binary's own
// game. The in-process run notes what the player was shown after every frame; the binary, killed at
// chosen frames, must have kept at least that much.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/recording/RecordingFile.h"
#include "app/run/AppOptions.h"
#include "app/run/GameSession.h"
#include "app/run/RecordingRun.h"
#include "app/scene/CollectionScene.h"
#include "collection/Character_cls_New.h"
#include "collection/ch_element.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

using namespace tessera;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kAssets = te::testing::shippedAssets();

constexpr int kTwoVideos = 1;  // snow_plough: unlocked by two rewarded videos
constexpr int kDefault = 47;   // the vehicle a fresh install drives

using te::testing::ChildProcess;

/// The game's stdout for `args`; its exit code in `code`.
std::string run(std::vector<std::string> args, int& code) {
    return ChildProcess::output(te::testing::gameProcess(std::move(args)), code);
}

std::string readAll(const fs::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

/// What a player can see of the video-gated vehicle and the selection.
struct Shown {
    int watched = 0;
    bool unlocked = false;
    int selected = kDefault;
    bool operator==(const Shown&) const = default;
};

std::string describe(const Shown& s) {
    return "watched=" + std::to_string(s.watched) + (s.unlocked ? " unlocked" : " locked") +
           " selected=" + std::to_string(s.selected);
}

/// The same, as `tessera collection --json` reads it from a data folder.
Shown stored(const fs::path& data) {
    int code = -1;
    const json j =
        json::parse(run({"collection", "--json", "--assets", kAssets, "--data-dir", data.string()}, code),
                    nullptr, false);
    EXPECT_EQ(code, 0) << "collection --json on " << data;
    if (!j.is_object()) return {-1, false, -1};
    const json& v = j["vehicles"][kTwoVideos];
    return {v["watched"].get<int>(), v["unlocked"].get<bool>(), j["selected"].get<int>()};
}

/// The game session of a headless run, recorded, in this process; the test is the finger.
class RecordedPlay {
public:
    RecordedPlay(const fs::path& data, const fs::path& recording) {
        m_options.headless = true;
        m_options.dataDir = data.string();
        m_options.assetsDir = kAssets;
        m_options.record = recording.string();
        m_scene.input().screenWidth = m_options.width;
        m_scene.input().screenHeight = m_options.height;
        m_capture = tessera::startCapture(m_options, m_scene);
        m_session = std::make_unique<tessera::GameSession>(m_scene, m_options);
        m_runner = std::make_unique<te::SceneRunner>(m_scene, m_options.frameDt);
        ok = m_capture.ok && m_session->ok();
    }
    ~RecordedPlay() {
        m_scene.applicationQuit();
        m_runner.reset();
        m_session.reset();
        m_capture = {};
    }

    bool ok = false;
    /// What the player was shown after each frame, by the frame's number.
    std::map<int, Shown> shown;

    const tessera::CollectionScene& collection() const { return *m_session->game().collection; }
    te::AdNetwork& ads() { return m_scene.system<te::AdNetwork>(); }
    int frame() { return m_scene.clock().frameCount; }

    void step() {
        m_runner->step();
        const Character_cls_New& tiles = *collection().tiles;
        shown[frame()] = {tiles.entry(kTwoVideos)->watchedVideoAmount, tiles.ScS[kTwoVideos] == 1,
                          Character_cls_New::ScurrentSelected};
    }
    void runFor(float seconds) {
        const double end = m_scene.clock().realtime + seconds - 1e-9;
        while (m_scene.clock().realtime < end) step();
    }
    bool runUntil(const std::function<bool()>& pred, float seconds) {
        const double end = m_scene.clock().realtime + seconds - 1e-9;
        while (!pred() && m_scene.clock().realtime < end) step();
        return pred();
    }
    /// A press and release on the centre of what `go` shows.
    void tap(const te::GameObject& go) {
        auto* rt = go.getComponent<te::RectTransform>();
        ASSERT_NE(rt, nullptr) << go.name();
        const te::Vector2 p = rt->frame().screenBounds().center();
        m_runner->press(p);
        step();
        m_runner->release(p);
        step();
    }
    /// The button inside a tile's button holder.
    void tapButtonOf(const te::Ref<te::GameObject>& holder) {
        ASSERT_TRUE(holder && holder->activeInHierarchy());
        tap(holder->getComponentInChildren<te::Button>(true)->gameObject());
    }
    /// The overlay's close button of the ad on screen.
    void closeAd() {
        te::GameObject* close = m_scene.find("ad close");
        ASSERT_NE(close, nullptr);
        tap(*close);
    }

private:
    tessera::AppOptions m_options;
    te::Scene m_scene;
    tessera::RunCapture m_capture;
    std::unique_ptr<tessera::GameSession> m_session;
    std::unique_ptr<te::SceneRunner> m_runner;
};

/// The frames of the script below where something happens.
struct Script {
    int firstVideoPaid = 0, unlock = 0, selectPress = 0;
};

/// A fresh install opens the collection, watches the snow plough's two videos through its tile
/// (each to the end of its countdown, then closed) and selects it.
Script playTheScript(RecordedPlay& p) {
    Script s;
    p.runFor(1.0f);
    p.tap(p.collection().collectionButton->gameObject());
    p.runFor(0.6f);
    ch_element& tile = *p.collection().tiles->entry(kTwoVideos);
    for (int video = 0; video < 2; ++video) {
        SCOPED_TRACE("video " + std::to_string(video + 1));
        EXPECT_TRUE(p.runUntil([&] { return p.ads().isRewardedReady("tessera-rewarded-01"); }, 60));
        p.tapButtonOf(tile.video_btn);
        EXPECT_TRUE(p.ads().showing()) << "the video button showed no video";
        EXPECT_TRUE(p.runUntil([&] { return p.ads().showing() && p.ads().showing()->rewarded; }, 30));
        if (video == 0) s.firstVideoPaid = p.frame();
        p.closeAd();
        p.runFor(0.5f);
        if (video == 0) {
            EXPECT_FALSE(p.shown.rbegin()->second.unlocked) << "one video of two unlocks nothing";
        }
    }
    for (const auto& [frame, shown] : p.shown)
        if (shown.unlocked) {
            s.unlock = frame;
            break;
        }
    s.selectPress = p.frame() + 1;
    p.tapButtonOf(tile.select_btn);
    p.runFor(4.0f);  // long enough that a replay killed just after the selection is still running
    return s;
}

/// Records the script into `recording` from a fresh data folder.
std::optional<std::pair<Script, std::map<int, Shown>>> recordTheScript(const fs::path& recording,
                                                                       const fs::path& scratch) {
    RecordedPlay p(scratch / "recorded-data", recording);
    EXPECT_TRUE(p.ok);
    if (!p.ok) return std::nullopt;
    Script s = playTheScript(p);
    EXPECT_GT(s.unlock, 0) << "the second video unlocked nothing";
    if (::testing::Test::HasFailure()) return std::nullopt;
    return std::make_pair(s, p.shown);
}

/// The recording up to (not including) frame `frame`: whole records, as a run killed there leaves.
void cutRecording(const fs::path& from, const fs::path& to, int frame) {
    const tessera::Recording whole = tessera::Recording::load(from.string());
    ASSERT_EQ(whole.problem, tessera::Recording::Problem::None) << whole.message;
    std::string error;
    auto out = tessera::RecordingWriter::create(to.string(), error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->write(whole.header));
    if (whole.setup) {
        ASSERT_TRUE(out->write(whole.setup->toJson()));
    }
    for (const tessera::RecordedFrame& f : whole.frames) {
        if (f.frame >= frame) break;
        ASSERT_TRUE(out->write(f.toJson()));
    }
}

/// The frame number of a trace line, or nothing for other lines.
std::optional<int> tracedFrame(const std::string& l) {
    if (!l.starts_with("{\"frame\"")) return std::nullopt;
    const json j = json::parse(l, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return j["frame"].get<int>();
}

/// `tessera --replay` of a recording into an empty data folder; the replay's stderr in `err`.
int replay(const fs::path& recording, const fs::path& data, std::string& err) {
    fs::create_directories(data);
    const fs::path errFile = data.parent_path() / (data.filename().string() + ".err");
    ChildProcess::Options o =
        te::testing::gameProcess({"--replay", recording.string(), "--data-dir", data.string()});
    o.out = ChildProcess::Sink::null();
    o.err = ChildProcess::Sink::toFile(errFile);
    const int code = ChildProcess::run(std::move(o));
    err = readAll(errFile);
    return code;
}

/// What a fresh launch on `data` shows after two seconds (past the loading screen: the menu over
/// the level and the scooper), or nothing when this machine has no offscreen OpenGL.
std::optional<te::Picture> screenshot(const fs::path& data, const fs::path& png) {
    int code = -1;
    run({"--headless", "--seconds", "2", "--assets", kAssets, "--data-dir", data.string(), "--screenshot",
         png.string()},
        code);
    if (code != 0) return std::nullopt;
    auto p = te::Png::read(png.string());
    if (!p) return std::nullopt;
    return std::move(*p);
}

}  // namespace

TEST(CollectionE2E, TwoCompletedLevelsUnlockTheFirstLevelGatedVehicleAndRaiseTheBadge) {
    te::testing::TempDir data;
    int code = -1;
    run({"collection", "--json", "--data-dir", data.str()}, code);
    ASSERT_EQ(code, 0);
    const auto fresh = nlohmann::json::parse(run({"--data-dir", data.str(), "collection", "--json"}, code));
    EXPECT_FALSE(fresh["vehicles"][2]["unlocked"].get<bool>());
    EXPECT_EQ(fresh["selected"], 47);

    run({"--headless", "--autoplay", "--levels", "2", "--data-dir", data.str()}, code);
    ASSERT_EQ(code, 0);
    const auto after = nlohmann::json::parse(run({"collection", "--json", "--data-dir", data.str()}, code));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(after["vehicles"][2]["unlock"], "DISTANCE");
    EXPECT_EQ(after["vehicles"][2]["level"], 3);
    EXPECT_TRUE(after["vehicles"][2]["unlocked"].get<bool>());
    EXPECT_FALSE(after["vehicles"][4]["unlocked"].get<bool>()) << "6 LEVELS is still ahead";
    EXPECT_EQ(after["c_notificationStatus"], 1);
    EXPECT_EQ(after["vehicles"][2]["carousel_unlock"], "SOCIAL");
    EXPECT_EQ(after["themes"].size(), 6u);
}

// The binary replays the presses on the tile's video button: the first video counts, the second
// unlocks the vehicle, and the analytics event says which.
TEST(CollectionE2E, TwoRewardedVideosWatchedThroughTheTileUnlockItsVehicle) {
    te::testing::TempDir dir;
    const auto recorded = recordTheScript(dir / "play.rec", dir.path());
    ASSERT_TRUE(recorded);
    const auto& [script, shown] = *recorded;

    std::string err;
    cutRecording(dir / "play.rec", dir / "one-video.rec", script.firstVideoPaid + 30);
    ASSERT_EQ(replay(dir / "one-video.rec", dir / "one-video", err), 0) << err;
    EXPECT_EQ(stored(dir / "one-video"), (Shown{1, false, kDefault})) << describe(stored(dir / "one-video"));

    ASSERT_EQ(replay(dir / "play.rec", dir / "replayed", err), 0) << err;
    EXPECT_EQ(err.find("differed"), std::string::npos) << err;
    const Shown end = stored(dir / "replayed");
    EXPECT_EQ(end, (Shown{2, true, kTwoVideos})) << describe(end);
    EXPECT_EQ(end, shown.rbegin()->second) << "the binary ends where the recorded play ended";
    int code = -1;
    const std::string events = run({"events", "--data-dir", (dir / "replayed").string()}, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(events.find("vehicleUnlock"), std::string::npos) << events;
    EXPECT_NE(events.find("vehicleID=1"), std::string::npos) << events;
}

// The press on the select button puts the snow plough under the scooper: the next launch shows it
// where the classic plough was, and nothing else on the screen changes.
TEST(CollectionE2E, APressOnTheTilesSelectButtonChangesTheScooperOnScreen) {
    te::testing::TempDir dir;
    const auto recorded = recordTheScript(dir / "play.rec", dir.path());
    ASSERT_TRUE(recorded);
    const Script& script = recorded->first;
    std::string err;
    cutRecording(dir / "play.rec", dir / "before-select.rec", script.selectPress);
    ASSERT_EQ(replay(dir / "before-select.rec", dir / "before", err), 0) << err;
    ASSERT_EQ(replay(dir / "play.rec", dir / "after", err), 0) << err;
    ASSERT_EQ(stored(dir / "before").selected, kDefault);
    ASSERT_EQ(stored(dir / "after").selected, kTwoVideos);

    const auto before = screenshot(dir / "before", dir / "before.png");
    if (!before) GTEST_SKIP() << "no offscreen OpenGL here";
    const auto after = screenshot(dir / "after", dir / "after.png");
    ASSERT_TRUE(after);
    ASSERT_EQ(before->width, after->width);
    ASSERT_EQ(before->height, after->height);
    int changed = 0, left = before->width, right = -1, top = before->height, bottom = -1;
    for (int y = 0; y < before->height; ++y)
        for (int x = 0; x < before->width; ++x) {
            const size_t i = (static_cast<size_t>(y) * before->width + x) * 4;
            int difference = 0;
            for (size_t c = 0; c < 3; ++c)
                difference += std::abs(before->pixels[i + c] - after->pixels[i + c]);
            if (difference <= 60) continue;
            ++changed;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(changed, 150) << "the classic plough became the snow plough";
    // The scooper, not the screen: on the menu it is a small picture over the board, and the change
    // stays inside it.
    EXPECT_LT(right - left, before->width / 6) << "columns " << left << " to " << right;
    EXPECT_LT(bottom - top, before->height / 12) << "rows " << top << " to " << bottom;
}

// The binary replaying the play is killed (SIGKILL) at frames around the first video, the unlock
// and the selection, and at seeded random ones: the data folder holds at least what the player had
// been shown by the last traced frame (a frame's settings are committed before its trace line, so
// it may hold one frame more), and a restart on it takes nothing back.
TEST(CollectionE2E, KilledAtAnyMomentLosesNoUnlockAndNoCounterGoesBack) {
    te::testing::TempDir dir;
    const auto recorded = recordTheScript(dir / "play.rec", dir.path());
    ASSERT_TRUE(recorded);
    const auto& [script, shown] = *recorded;
    std::vector<int> killAfter = {script.firstVideoPaid, script.firstVideoPaid + 1, script.unlock - 1,
                                  script.unlock,         script.unlock + 1,         script.selectPress,
                                  script.selectPress + 1};
    std::mt19937 random(20261224);
    for (int i = 0; i < 3; ++i)
        killAfter.push_back(std::uniform_int_distribution<int>(1, script.selectPress + 10)(random));
    auto at = [&](int frame) {
        auto it = shown.upper_bound(frame);
        return it == shown.begin() ? Shown{} : std::prev(it)->second;
    };
    for (size_t k = 0; k < killAfter.size(); ++k) {
        const int killAt = killAfter[k];
        SCOPED_TRACE("killed after the trace of frame " + std::to_string(killAt));
        const fs::path data = dir / ("killed-" + std::to_string(k));
        fs::create_directories(data);
        int lastTraced = 0;
        {
            ChildProcess::Options o =
                te::testing::gameProcess({"--replay", (dir / "play.rec").string(), "--data-dir",
                                          data.string(), "--trace", "/dev/stdout"});
            o.err = ChildProcess::Sink::toFile(dir / "killed.err");
            ChildProcess c(std::move(o));
            ASSERT_TRUE(c.started());
            while (auto l = c.line())
                if (auto f = tracedFrame(*l); f && (lastTraced = *f) >= killAt) break;
            c.kill(SIGKILL);
            while (auto l = c.line())
                if (auto f = tracedFrame(*l)) lastTraced = *f;
            const int status = c.wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the replay ended before the kill: " << readAll(dir / "killed.err");
        }
        const Shown kept = stored(data), was = at(lastTraced), next = at(lastTraced + 1);
        EXPECT_TRUE(kept == was || kept == next)
            << "kept " << describe(kept) << "; frame " << lastTraced << " showed " << describe(was);

        // A restart of the game itself on the killed folder keeps it all.
        int code = -1;
        run({"--headless", "--seconds", "1", "--assets", kAssets, "--data-dir", data.string()}, code);
        EXPECT_EQ(code, 0);
        const Shown restarted = stored(data);
        EXPECT_EQ(restarted, kept) << describe(restarted) << " after " << describe(kept);
    }
}
