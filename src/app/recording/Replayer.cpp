/*
 * Steps a scene through recorded frames, each time pinning the clock, feeding outcomes and
 * lifecycle events, queuing inputs and then running one frame. Afterwards it compares the game
 * clock with the recorded one to count divergences, and it carries on after a mismatch. The scene
 * and the recording are held by reference and must outlive it.
 */
#include "app/recording/Replayer.h"

#include <bit>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/http/ReplayHttpClient.h"
#include "engine/platform/WallClock.h"

namespace tessera {

namespace {
constexpr int kDivergencesLogged = 5;  // the first ones say where; the rest would only repeat it
}

Replayer::Replayer(te::Scene& scene, const Recording& recording, std::shared_ptr<te::ReplayHttpClient> http)
    : m_scene(scene), m_recording(recording), m_http(std::move(http)) {}

void Replayer::feed(const RecordedFrame& f) {
    // Outcomes come first so that pause, resume and quit handlers already find them; HTTP answers
    // are delivered last.
    for (const auto& [channel, value] : f.outcomes) te::OutsideRecorder::feed(channel, value);
    for (RecordedFrame::Lifecycle l : f.before) {
        if (l == RecordedFrame::Lifecycle::Quit)
            m_scene.applicationQuit();
        else
            m_scene.applicationPause(l == RecordedFrame::Lifecycle::Pause);
    }
    if (m_http) m_http->deliverDue();
}

void Replayer::feedSetup(const Recording& recording) {
    if (!recording.setup) return;
    for (const auto& [channel, value] : recording.setup->outcomes) te::OutsideRecorder::feed(channel, value);
}

bool Replayer::stepFrame() {
    if (m_next >= static_cast<int>(m_recording.frames.size())) return false;
    const RecordedFrame& f = m_recording.frames[static_cast<size_t>(m_next)];
    // The recorder pinned this frame's time when the previous frame ended, so what the app did
    // between the frames read it too.
    te::WallClock::pin(f.wallMs);
    feed(f);
    for (const te::InputEvent& e : f.inputs) m_scene.input().push(e);
    m_scene.step(f.realDt);
    ++m_next;

    const te::Clock& c = m_scene.clock();
    // Comparing bits demands the very same float: a difference in the last digit counts, and even
    // 0 and -0 differ.
    if (c.frameCount != f.frame ||
        std::bit_cast<uint32_t>(c.deltaTime) != std::bit_cast<uint32_t>(f.gameDt)) {
        if (++m_divergences <= kDivergencesLogged)
            te::Log::warning(
                "Replay diverged at frame {}: frame {} with game time step {} here, {} when recorded",
                f.frame, c.frameCount, c.deltaTime, f.gameDt);
    }
    return true;
}

void Replayer::finish() {
    // A second call would feed the closing outcomes and the quit again.
    if (m_finished) return;
    m_finished = true;
    if (!m_recording.end) return;
    te::WallClock::pin(m_recording.end->wallMs);
    feed(*m_recording.end);
}

void Replayer::runToEnd() {
    while (stepFrame()) {
    }
    finish();
}

}  // namespace tessera
