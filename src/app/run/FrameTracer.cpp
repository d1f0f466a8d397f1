#include "app/run/FrameTracer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>
#include <unistd.h>

#include "app/recording/RecordedFrame.h"
#include "app/run/TraceProbes.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Scene.h"

namespace tessera {

struct FrameTracer::State {
    std::FILE* file = nullptr;
    std::string path;
    te::Scene* scene = nullptr;
    int lines = 0;
    ~State() {
        // Closes only a handle that ~FrameTracer has not already closed and nulled.
        if (file) std::fclose(file);
    }
};

namespace {

// Last of all systems but the recorder, so the line shows the frame as every other system left it.
class TraceSystem : public te::SceneSystem {
public:
    explicit TraceSystem(te::Scene&) {}
    int order() const override { return INT_MAX - 1; }
    void onEndOfFrame() override {
        if (!state || !state->file) return;
        const te::Clock& c = state->scene->clock();
        nlohmann::ordered_json line;
        line["frame"] = c.frameCount;
        line["time"] = c.time;
        line["dt"] = floatToJson(c.deltaTime);
        line["realtime"] = c.realtime;
        line["rdt"] = floatToJson(c.unscaledDeltaTime);
        TraceProbes::sample(line);
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(text.c_str(), state->file);
        std::fputc('\n', state->file);
        // Flushed per frame: the trace of a run that crashes is what shows why.
        if (std::fflush(state->file) != 0 || std::ferror(state->file)) {
            const int e = errno;
            std::fprintf(stderr, "tessera: cannot write the trace %s: %s; the trace stops at frame %d\n",
                         state->path.c_str(), te::writeFailureReason(e, state->path).c_str(), state->lines);
            std::fclose(state->file);
            state->file = nullptr;
            return;
        }
        ++state->lines;
    }
    std::shared_ptr<FrameTracer::State> state;
};

// A copy of the descriptor, so that closing the trace leaves the program's own stdout open.
std::FILE* openStandardOutput(std::string& error) {
    const int fd = ::dup(STDOUT_FILENO);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        error = fmt::format("cannot write the standard output: {}", std::strerror(errno));
        if (fd >= 0) ::close(fd);
    }
    return f;
}

}  // namespace

std::unique_ptr<FrameTracer> FrameTracer::start(te::Scene& scene, const std::string& path,
                                                std::string& error) {
    std::string why;
    // The standard output is what the trace most often goes to (a pipe, which is no regular file);
    // only these two names reach it, any other path must be a file.
    std::FILE* f = isStandardOutput(path) ? openStandardOutput(why) : te::openOutputFile(path, why);
    if (!f) {
        error = "the trace: " + why;
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->file = f;
    state->path = path;
    state->scene = &scene;
    scene.system<TraceSystem>().state = state;
    return std::unique_ptr<FrameTracer>(new FrameTracer(std::move(state)));
}

bool FrameTracer::isStandardOutput(const std::string& path) {
    return path == "-" || path == "/dev/stdout";
}

FrameTracer::~FrameTracer() {
    if (m_state->file) std::fclose(m_state->file);
    m_state->file = nullptr;
}

int FrameTracer::lines() const {
    return m_state->lines;
}

}  // namespace tessera
