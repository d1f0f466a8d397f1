#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "app/recording/RecordingFile.h"

namespace te {
class Scene;
}

namespace tessera {

/// Records a scene as it runs: sees every input event first (a scene system of the lowest order),
/// the application's pause, resume and quit, and every outcome handed to te::OutsideRecorder, and
/// writes one whole record per frame once every other system has finished the frame. The wall
/// clock is pinned for each frame to the time read when the previous one ended, so the game reads
/// one value per frame and the replay can give it exactly that value.
class Recorder {
public:
    /// Writes `header` (completed with the record type, the format version and the start time)
    /// and records every later frame of `scene`. Start it before the scene's objects are built, so
    /// that what they read at creation is recorded too.
    static std::unique_ptr<Recorder> start(te::Scene& scene, RecordingWriter writer, nlohmann::json header);
    /// Stops recording; the file holds every frame ended so far.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// Frame records written.
    int framesWritten() const;
    /// False once a write failed (a full disk); the game goes on unrecorded.
    bool ok() const;

    struct State;

private:
    explicit Recorder(std::shared_ptr<State> s) : m_state(std::move(s)) {}
    std::shared_ptr<State> m_state;
};

}  // namespace tessera
