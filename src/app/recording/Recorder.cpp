#include "app/recording/Recorder.h"

#include <climits>
#include <cstdio>
#include <ctime>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/WallClock.h"

namespace tessera {

struct Recorder::State {
    explicit State(RecordingWriter w) : writer(std::move(w)) {}
    RecordingWriter writer;
    te::Scene* scene = nullptr;
    RecordedFrame pending;
    int64_t wallThisFrame = 0;
    int frames = 0;
    bool active = true;  // false once the Recorder is gone or the run quit
    bool ok = true;

    // The wall clock pinned for the coming frame: the system's time now.
    bool pinnedElsewhere = false;  // a test pinned the clock: leave it to the test

    // The wall clock for the coming frame: the system's time now, pinned, so that the frame reads
    // one value. A clock pinned by someone else stays theirs; its value is read once the next
    // frame starts (the Dispatcher runs first in a frame), after they moved it between frames.
    void pinWallClock(const std::shared_ptr<State>& self) {
        if (!pinnedElsewhere) {
            te::WallClock::pin(std::nullopt);
            wallThisFrame = te::WallClock::nowMs();
            te::WallClock::pin(wallThisFrame);
            return;
        }
        wallThisFrame = te::WallClock::nowMs();
        te::Dispatcher::post([weak = std::weak_ptr<State>(self)] {
            if (auto s = weak.lock(); s && s->active) s->wallThisFrame = te::WallClock::nowMs();
        });
    }

    void write(const RecordedFrame& f) {
        if (!ok) return;
        if (!writer.write(f.toJson())) {
            ok = false;
            // Said on stderr: the data folder's log may sit on the same full disk.
            const std::string text = "Recording " + writer.path() + ": a write failed (" + writer.failure() +
                                     "); the rest of this run is not recorded";
            te::Log::error("{}", text);
            std::fprintf(stderr, "tessera: %s\n", text.c_str());
        }
    }
};

namespace {

using State = Recorder::State;

// Sees input first (the lowest order) and what the application does between frames.
class CaptureSystem : public te::SceneSystem {
public:
    explicit CaptureSystem(te::Scene&) {}
    int order() const override { return INT_MIN; }
    bool onInput(const te::InputEvent& e) override {
        if (state && state->active) state->pending.inputs.push_back(e);
        return false;
    }
    void onApplicationPause(bool paused) override {
        if (state && state->active)
            state->pending.before.push_back(paused ? RecordedFrame::Lifecycle::Pause
                                                   : RecordedFrame::Lifecycle::Resume);
    }
    void onApplicationQuit() override {
        if (state && state->active) state->pending.before.push_back(RecordedFrame::Lifecycle::Quit);
    }
    std::shared_ptr<State> state;
};

// Writes the frame after every other system's end of frame (the tracer included, so that the trace
// still sees this frame's wall clock), so that outcomes recorded anywhere in the frame belong to it.
class FlushSystem : public te::SceneSystem {
public:
    explicit FlushSystem(te::Scene&) {}
    int order() const override { return INT_MAX; }
    void onEndOfFrame() override {
        if (!state || !state->active) return;
        RecordedFrame& f = state->pending;
        const te::Clock& clock = state->scene->clock();
        f.frame = clock.frameCount;
        f.gameDt = clock.deltaTime;
        f.realDt = clock.unscaledDeltaTime;
        f.wallMs = state->wallThisFrame;
        state->write(f);
        ++state->frames;
        f = RecordedFrame{};
        state->pinWallClock(state);
    }
    void onApplicationQuit() override {
        if (!state || !state->active) return;
        state->pending.end = true;
        state->pending.wallMs = state->wallThisFrame;
        state->write(state->pending);
        state->pending = RecordedFrame{};
        // Frames stepped after quitting are not part of the run the player saw.
        state->active = false;
        te::OutsideRecorder::stop();
    }
    std::shared_ptr<State> state;
};

std::string isoDate(int64_t ms) {
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03d}Z", buf, static_cast<int>(ms % 1000));
}

}  // namespace

std::unique_ptr<Recorder> Recorder::start(te::Scene& scene, RecordingWriter writer, nlohmann::json header) {
    auto state = std::make_shared<State>(std::move(writer));
    state->scene = &scene;
    state->pinnedElsewhere = te::WallClock::pinned();
    state->pinWallClock(state);
    header["t"] = "header";
    header["version"] = kRecordingFormatVersion;
    header["startWallMs"] = state->wallThisFrame;
    header["startDate"] = isoDate(state->wallThisFrame);
    if (!state->writer.write(header)) {
        const std::string text =
            "Recording " + state->writer.path() + ": the header could not be written (" + state->writer.failure() + ")";
        te::Log::error("{}", text);
        std::fprintf(stderr, "tessera: %s\n", text.c_str());
        state->ok = false;
    }
    // The Dispatcher runs first in a frame: what was recorded until then came while the scene was
    // built, and the replay must have it before it builds.
    te::Dispatcher::post([weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        if (!s || !s->active || s->pending.outcomes.empty()) return;
        RecordedFrame setup;
        setup.setup = true;
        setup.outcomes = std::move(s->pending.outcomes);
        s->pending.outcomes.clear();
        s->write(setup);
    });
    scene.system<CaptureSystem>().state = state;
    scene.system<FlushSystem>().state = state;
    std::weak_ptr<State> weak = state;
    te::OutsideRecorder::startRecording([weak](std::string_view channel, const nlohmann::json& value) {
        if (auto s = weak.lock(); s && s->active)
            s->pending.outcomes.emplace_back(std::string(channel), value);
    });
    return std::unique_ptr<Recorder>(new Recorder(std::move(state)));
}

Recorder::~Recorder() {
    if (m_state->active) te::OutsideRecorder::stop();
    m_state->active = false;
    if (!m_state->pinnedElsewhere) te::WallClock::pin(std::nullopt);
}

int Recorder::framesWritten() const {
    return m_state->frames;
}
bool Recorder::ok() const {
    return m_state->ok;
}

}  // namespace tessera
