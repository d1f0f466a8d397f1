#pragma once
// A small scripted game for the recording tests: it reads its scene data and stored settings at
// creation, asks a settings server at start and again on the second press, takes a rewarded-video
// outcome from a fake ad network, sums the frame times and touch positions in float arithmetic
// (so a single changed bit shows), draws from the scene's random generator, and counts pauses
// and the quit. Everything it does ends in stored settings and trace probes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run/AppOptions.h"
#include "app/run/RecordingRun.h"
#include "app/run/TraceProbes.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/http/ScriptedHttpClient.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace recording_fixture {

namespace fs = std::filesystem;

inline const char* kConfigUrl = "http://settings.test/config";
inline const char* kLevelUrl = "http://settings.test/level";

/// The fake ad network of the recorded run; a replay must never ask it.
struct FakeAdNetwork {
    static inline int answerAtFrame = 40;
    static inline int asked = 0;
    static std::optional<nlohmann::json> poll() {
        ++asked;
        if (te::Time::frameCount() == answerAtFrame)
            return nlohmann::json{{"rewarded", true}, {"unit", "skip"}};
        return std::nullopt;
    }
};

inline std::string readAll(const fs::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

class ProbeGame : public te::Component {
public:
    std::string assets;

    void Awake() override {
        te::PlayerPrefs::setInt("launches", te::PlayerPrefs::getInt("launches") + 1);
        te::PlayerPrefs::setString("startWall", std::to_string(te::WallClock::nowMs()));
        ask(kConfigUrl, "config");
        // An outcome taken while the scene is built (as remote values at creation are).
        auto remote = te::OutsideRecorder::outcome("remote", [] {
            ++FakeAdNetwork::asked;
            return std::optional<nlohmann::json>(nlohmann::json{{"FREQ", 3}});
        });
        te::PlayerPrefs::setString("remote", remote ? remote->dump() : "none");
    }
    void Start() override {
        te::PlayerPrefs::setString("speed", readAll(fs::path(assets) / "data" / "tuning.json"));
    }
    void Update() override {
        gameTime += te::Time::deltaTime();
        draws += scene().random().value();
        if (te::Input::mouseButtonDown(0)) {
            ++presses;
            sumX += te::Input::mousePosition().x * 0.37f;
            if (presses == 2) ask(kLevelUrl, "level");
        }
        if (te::OutsideRecorder::outcome("ads", FakeAdNetwork::poll))
            te::PlayerPrefs::setInt("skipFrame", te::Time::frameCount());
        te::PlayerPrefs::setFloat("gameTime", gameTime);
        te::PlayerPrefs::setFloat("sumX", sumX);
    }
    void OnApplicationPause(bool paused) override {
        te::PlayerPrefs::setInt(paused ? "pauses" : "resumes",
                                te::PlayerPrefs::getInt(paused ? "pauses" : "resumes") + 1);
    }
    void OnApplicationQuit() override { te::PlayerPrefs::setInt("quit", te::Time::frameCount()); }

    float gameTime = 0, sumX = 0, draws = 0;
    int presses = 0;

private:
    void ask(const char* url, const char* key) {
        te::HttpRequest r;
        r.url = url;
        te::HttpClient::shared().send(r, [k = std::string(key)](const te::HttpResponse& a) {
            te::PlayerPrefs::setString(k, a.body + "/" + std::to_string(a.status) + "/" + a.header("X-Test"));
            te::PlayerPrefs::setInt(k + "Frame", te::Time::frameCount());
        });
    }
};

/// The scene builder both the recorded run and its replay use.
inline void buildProbeScene(te::Scene& scene, const tessera::AppOptions& o) {
    auto& game = scene.createObject("game").addComponent<ProbeGame>();
    game.assets = o.assetsDir;
    te::Ref<ProbeGame> ref(&game);
    tessera::TraceProbes::add("presses", [ref] { return ref ? nlohmann::json(ref->presses) : nullptr; });
    tessera::TraceProbes::add("gameTime", [ref] { return ref ? nlohmann::json(ref->gameTime) : nullptr; });
    tessera::TraceProbes::add("draws", [ref] { return ref ? nlohmann::json(ref->draws) : nullptr; });
    tessera::TraceProbes::add("wall", [] { return te::WallClock::nowMs(); });
    tessera::TraceProbes::add("config", [] { return te::PlayerPrefs::getString("config"); });
}

/// Uneven frame times, as a window gives them.
inline float frameTime(int frame) {
    static const float kTimes[] = {1.0f / 60, 0.0173f, 0.0331f, 1.0f / 59.94f, 0.0049f, 0.25f};
    return kTimes[frame % 6];
}

/// Every stored setting, one line each, exact to the bit.
inline std::vector<std::string> prefsLines() {
    std::vector<std::string> out;
    for (const auto& e : te::PlayerPrefs::entries()) {
        uint32_t bits;
        std::memcpy(&bits, &e.floatValue, 4);
        out.push_back(e.key + "=" + std::to_string(static_cast<int>(e.type)) + ":" +
                      std::to_string(e.intValue) + ":" + std::to_string(bits) + ":" + e.stringValue);
    }
    return out;
}

/// A recorded run in a temporary folder: its recording, its trace and its final stored settings.
struct RecordedRun {
    te::testing::TempDir dir;
    std::string recording, trace;
    std::vector<std::string> finalPrefs;
    int frames = 0;

    fs::path assets() const { return dir / "assets"; }

    /// Records `frames` frames of the probe game with presses, drags, a pause and the server's
    /// late second answer, then quits.
    /// With `pinnedClock` the test owns the wall clock: pinned there and a second later each frame.
    void record(int frameCount = 60, std::optional<int64_t> pinnedClock = std::nullopt) {
        frames = frameCount;
        if (pinnedClock) te::WallClock::pin(*pinnedClock);
        fs::create_directories(assets() / "data");
        std::ofstream(assets() / "data" / "tuning.json") << R"({"speed": 2})";
        recording = (dir / "run.rec").string();
        trace = (dir / "run.trace").string();
        te::PlayerPrefs::open((dir / "played").string());
        te::PlayerPrefs::deleteAll();
        te::PlayerPrefs::setInt("launches", 4);
        te::PlayerPrefs::setFloat("volume", 0.1f);
        te::PlayerPrefs::setString("blob", std::string("\xff\x00\x01", 3));
        te::PlayerPrefs::save();

        auto server = std::make_shared<te::ScriptedHttpClient>();
        te::HttpResponse ok;
        ok.status = 200;
        ok.body = R"({"FREQUENCY_NUMBER":3})";
        ok.headers = {{"X-Test", "yes"}};
        server->respond(kConfigUrl, ok);
        FakeAdNetwork::asked = 0;

        tessera::AppOptions o;
        o.headless = true;
        o.record = recording;
        o.trace = trace;
        o.assetsDir = assets().string();
        std::string error;
        {
            te::Scene scene;
            auto rec = tessera::startRecording(o, scene, error, server);
            ASSERT_TRUE(rec) << error;
            auto tracer = tessera::startTrace(o, scene, error);
            ASSERT_TRUE(tracer) << error;
            buildProbeScene(scene, o);
            for (int f = 1; f <= frames; ++f) {
                if (f % 9 == 3)
                    scene.input().push({te::InputEvent::Type::PointerDown, {100.0f + f / 3.0f, 200.1f}});
                if (f % 9 == 4) scene.input().push({te::InputEvent::Type::PointerMove, {101.7f, 230.9f}});
                if (f % 9 == 5) scene.input().push({te::InputEvent::Type::PointerUp, {101.7f, 230.9f}});
                if (f == 25) {
                    scene.applicationPause(true);
                    scene.applicationPause(false);
                }
                if (f == 33) {
                    te::HttpResponse late;
                    late.status = 503;
                    late.body = std::string("busy\xc3", 5);  // not UTF-8: must survive as bytes
                    server->answerNext(late);
                }
                if (pinnedClock) te::WallClock::advance(1000);
                scene.step(frameTime(f));
            }
            scene.applicationQuit();
        }
        te::HttpClient::setShared(nullptr);
        finalPrefs = prefsLines();
        te::PlayerPrefs::close();
    }

    ~RecordedRun() {
        tessera::TraceProbes::clear();
        te::PlayerPrefs::close();
    }
};

/// Replays a recording into a fresh data folder; the exit code, the trace and the stored settings.
struct ReplayResult {
    int code = -1;
    std::string trace, err;
    std::vector<std::string> prefs;
};

/// With `freshDataDir` false the replay meets what the data folder already holds.
inline ReplayResult replay(const std::string& recording, const fs::path& work, const fs::path& assets,
                           bool freshDataDir = true) {
    ReplayResult r;
    tessera::AppOptions o;
    o.replay = recording;
    o.trace = (work / "replay.trace").string();
    o.dataDir = (work / "replayed").string();
    o.assetsDir = assets.string();
    if (freshDataDir) fs::remove_all(o.dataDir);
    fs::remove(o.trace);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.code = tessera::runReplay(o, buildProbeScene);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    r.trace = readAll(o.trace);
    te::PlayerPrefs::open(o.dataDir);
    r.prefs = prefsLines();
    te::PlayerPrefs::close();
    return r;
}

}  // namespace recording_fixture
