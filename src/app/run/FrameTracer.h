#pragma once
#include <memory>
#include <string>

namespace te {
class Scene;
}

namespace tessera {

/// Writes one JSON line per frame once the frame has ended: "frame", the game clock "time" and its
/// "dt", the real clock "realtime" and its "rdt", then every TraceProbes value.
class FrameTracer {
public:
    /// Traces every later frame of `scene` into `path`; nullptr with the reason in `error` when the
    /// file cannot be created. "-" and "/dev/stdout" mean the standard output, whatever it is.
    static std::unique_ptr<FrameTracer> start(te::Scene& scene, const std::string& path, std::string& error);
    /// True for the names that mean the standard output: the one target that need not be a file.
    static bool isStandardOutput(const std::string& path);
    /// Flushes and closes the file.
    ~FrameTracer();
    FrameTracer(const FrameTracer&) = delete;
    FrameTracer& operator=(const FrameTracer&) = delete;
    /// Lines written so far.
    int lines() const;

    struct State;

private:
    explicit FrameTracer(std::shared_ptr<State> s) : m_state(std::move(s)) {}
    std::shared_ptr<State> m_state;
};

}  // namespace tessera
