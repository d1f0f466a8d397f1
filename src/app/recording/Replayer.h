#pragma once
#include <memory>

#include "app/recording/RecordingFile.h"

namespace te {
class Scene;
class ReplayHttpClient;
}  // namespace te

namespace tessera {

/// Plays a recording into a scene: before each frame the recorded outcomes become due (the HTTP
/// answers among them go to their requests), the application's pause, resume and quit happen, the
/// wall clock is pinned and the inputs are queued; then the frame runs with the recorded frame time.
/// te::OutsideRecorder must be replaying, and the scene built from the recording's snapshot.
class Replayer {
public:
    /// `http` (may be null) is the client the scene's requests go to.
    Replayer(te::Scene& scene, const Recording& recording, std::shared_ptr<te::ReplayHttpClient> http);
    /// Makes the outcomes of the scene's creation due; call before the scene is built.
    static void feedSetup(const Recording& recording);
    /// Feeds and runs the next frame; false when none is left.
    bool stepFrame();
    /// Runs every frame, then the closing record when the recording has one.
    void runToEnd();
    /// Applies the closing record (its outcomes, pause and quit); once, after the last frame.
    void finish();
    /// Frames run so far.
    int framesReplayed() const { return m_next; }
    /// Frames whose frame number or game-clock time differed from the recording's.
    int divergences() const { return m_divergences; }

private:
    void feed(const RecordedFrame& f);

    te::Scene& m_scene;
    const Recording& m_recording;
    std::shared_ptr<te::ReplayHttpClient> m_http;
    int m_next = 0;
    int m_divergences = 0;
    bool m_finished = false;
};

}  // namespace tessera
