#pragma once
// The channel through which every outcome that comes from outside the game (HTTP answers, the ad
// network, remote values, wall-clock readings) is recorded while a run is recorded, and answered
// from the recording while it is replayed. An outside layer asks replaying() first; when true it
// takes its outcome from replay(channel) instead of the outside world, and when recording() it
// hands what the world answered to record(channel, value). Main thread only.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace te {

class OutsideRecorder {
public:
    enum class Mode { Off, Recording, Replaying };
    using Sink = std::function<void(std::string_view channel, const nlohmann::json& value)>;

    /// Off, Recording or Replaying.
    static Mode mode();
    /// True while a recording is being written.
    static bool recording() { return mode() == Mode::Recording; }
    /// True while a recording is being replayed: outside layers must not reach the world.
    static bool replaying() { return mode() == Mode::Replaying; }

    /// Records one outcome of `channel` in the current frame; no effect unless recording.
    static void record(std::string_view channel, const nlohmann::json& value);
    /// The oldest outcome of `channel` recorded up to the frame being replayed, taken off the
    /// queue; nullopt when none is due yet or not replaying.
    static std::optional<nlohmann::json> replay(std::string_view channel);
    /// The one-line form for an outside layer: while replaying, the recorded outcome (nullopt when
    /// none is due); otherwise live(), recorded when it gives a value and a recording runs.
    static std::optional<nlohmann::json> outcome(std::string_view channel,
                                                 const std::function<std::optional<nlohmann::json>()>& live);
    /// Outcomes of `channel` due and not yet taken.
    static size_t pending(std::string_view channel);

    // The recorder and the replayer drive these.
    /// Starts recording: every record() goes to sink.
    static void startRecording(Sink sink);
    /// Starts replaying with empty queues.
    static void startReplay();
    /// Makes one recorded outcome due (the replayer, as it reaches the frame it was recorded in).
    static void feed(std::string_view channel, nlohmann::json value);
    /// Back to Off; queues are dropped.
    static void stop();

    /// Bytes as JSON without loss: a string when they are valid UTF-8, else {"base64": ...}.
    static nlohmann::json bytesToJson(std::string_view bytes);
    /// The bytes bytesToJson() wrote; empty for anything else.
    static std::string bytesFromJson(const nlohmann::json& value);
};

}  // namespace te
