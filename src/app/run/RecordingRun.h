#pragma once
// The seams between a run of the game and its recording, trace and replay. GameRun calls each at
// one place: startRecording and startTrace after the stored settings are open and before the
// scene's objects are built; runReplay instead of the run when --replay is given.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/recording/Recorder.h"
#include "app/run/AppOptions.h"
#include "app/run/FrameTracer.h"

namespace te {
class Scene;
class HttpClient;
}  // namespace te

namespace tessera {

/// Builds the game's objects into a scene (the scene builder of the run).
using SceneBuilder = std::function<void(te::Scene&, const AppOptions&)>;
/// Builds a scene and returns what must live while it runs (a game session), released before the
/// scene closes; nullptr when the build failed (it printed why).
using SessionBuilder = std::function<std::shared_ptr<void>(te::Scene&, const AppOptions&)>;

/// A run being recorded: the recorder, and the HTTP client that records every answer.
class RunRecording {
public:
    /// Stops recording; later HTTP answers are no longer recorded.
    ~RunRecording();
    Recorder& recorder() { return *m_recorder; }

private:
    friend std::unique_ptr<RunRecording> startRecording(const AppOptions&, te::Scene&, std::string&,
                                                        std::shared_ptr<te::HttpClient>);
    std::unique_ptr<Recorder> m_recorder;
};

/// Stored state a recording carries beside the stored settings: `save` gives it as JSON from the
/// run's data folder when recording starts; `restore` puts it into the replay's data folder before
/// the scene is built (null: the recording has no such part, the store starts empty), false with
/// the reason when the JSON is unusable. The platform stores (analytics outbox, games service,
/// notifications) and the data folder's other files (the cached settings file) are built in.
struct SnapshotPart {
    std::function<nlohmann::json(const std::string& dataDir)> save;
    std::function<bool(const nlohmann::json&, const std::string& dataDir, std::string& error)> restore;
};
/// Adds (or replaces) a named part of every later recording's snapshot.
void addSnapshotPart(const std::string& name, SnapshotPart part);

/// The header of a recording of this run: versions, screen, frame-time mode, the scene data files
/// of the assets folder and a snapshot of every stored setting: te::PlayerPrefs as it is when open,
/// else as the data folder's store holds it (what the run is about to open); then the snapshot
/// parts, from the open store's folder, else the run's data folder.
nlohmann::json makeRecordingHeader(const AppOptions& options);

/// Starts --record FILE (nullptr without --record). `http` is the client that really answers
/// (libcurl when null). On failure: nullptr and the reason in `error`.
std::unique_ptr<RunRecording> startRecording(const AppOptions& options, te::Scene& scene, std::string& error,
                                             std::shared_ptr<te::HttpClient> http = nullptr);

/// Starts --trace FILE with the generic probes (nullptr without --trace); failures as above.
std::unique_ptr<FrameTracer> startTrace(const AppOptions& options, te::Scene& scene, std::string& error);

/// What startCapture started for a run; both parts stop when it goes (before the scene).
struct RunCapture {
    std::unique_ptr<RunRecording> recording;
    std::unique_ptr<FrameTracer> trace;
    bool ok = true;  ///< false when a file could not be created (the message is printed)
};

/// Starts --record and --trace for a run, after the stored settings are open and before the
/// scene's objects are built.
RunCapture startCapture(const AppOptions& options, te::Scene& scene);

/// --replay FILE: runs the recording headless from its snapshot (stored settings and snapshot parts
/// restored into --data-dir, else a temporary folder; scene data from the recording) and ends at
/// its end.
/// Returns the exit code: 1, with a message naming the file, frame and byte, for a recording that
/// is unreadable, newer, corrupted (nothing replayed) or truncated (its whole frames replayed).
int runReplay(const AppOptions& options, const SceneBuilder& build);
/// The same, for a builder that returns a session to keep alive (it may open the stored settings of
/// the data folder it is given: they hold the recording's snapshot by then).
int runReplayOf(const AppOptions& options, const SessionBuilder& build);

}  // namespace tessera
