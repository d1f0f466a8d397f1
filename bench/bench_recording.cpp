// What recording and tracing add to a frame: one frame record (two pointer events, one outside
// outcome) written and flushed, and one trace line; and how fast a recording is read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/run/FrameTracer.h"
#include "app/recording/Recorder.h"
#include "app/recording/RecordingFile.h"
#include "engine/core/Scene.h"
#include "engine/platform/OutsideRecorder.h"

using namespace tessera;

namespace {

// Each call makes a new directory and returns a path inside it, so a caller cleans up by removing
// the path's parent. If mkdtemp fails, the result is an empty string.
std::string tempPath(const char* name) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl + "/" + name;
}

// The x position repeats every 50 frames: i = 49 pushes 149 then 150, and i = 50 is back at 100
// then 101.
void feedFrame(te::Scene& scene, int i) {
    scene.input().push({te::InputEvent::Type::PointerMove, {100.0f + i % 50, 300.5f}});
    scene.input().push({te::InputEvent::Type::PointerMove, {101.0f + i % 50, 301.5f}});
    te::OutsideRecorder::record("ads", nlohmann::json{{"format", 2}, {"filled", true}});
}

// The baseline: the same input and step with no recorder or tracer, to subtract from
// BM_SceneFrameRecordedAndTraced.
void BM_SceneFrameUnrecorded(benchmark::State& st) {
    te::Scene scene;
    int i = 0;
    for (auto _ : st) {
        feedFrame(scene, i++);
        scene.step(1.0f / 60);
    }
}
BENCHMARK(BM_SceneFrameUnrecorded);

void BM_SceneFrameRecordedAndTraced(benchmark::State& st) {
    const std::string rec = tempPath("run.rec"), trace = tempPath("run.trace");
    std::string error;
    te::Scene scene;
    auto recorder =
        tessera::Recorder::start(scene, std::move(*tessera::RecordingWriter::create(rec, error)), {});
    auto tracer = tessera::FrameTracer::start(scene, trace, error);
    int i = 0;
    for (auto _ : st) {
        feedFrame(scene, i++);
        scene.step(1.0f / 60);
    }
    // Read before the reset below, while the recorder can still give its frame count; max keeps a
    // count of zero from dividing by zero.
    st.counters["bytes_per_frame"] =
        static_cast<double>(std::filesystem::file_size(rec)) / std::max(1, recorder->framesWritten());
    recorder.reset();
    tracer.reset();
    std::filesystem::remove_all(std::filesystem::path(rec).parent_path());
    std::filesystem::remove_all(std::filesystem::path(trace).parent_path());
}
BENCHMARK(BM_SceneFrameRecordedAndTraced);

void BM_LoadRecordingOfOneMinute(benchmark::State& st) {
    const std::string rec = tempPath("minute.rec");
    {
        // This scope destroys the recorder, then the scene, before the timed loop loads the file.
        std::string error;
        te::Scene scene;
        auto recorder =
            tessera::Recorder::start(scene, std::move(*tessera::RecordingWriter::create(rec, error)), {});
        // 3600 steps of 1/60 s make 60 seconds.
        for (int i = 0; i < 3600; ++i) {
            feedFrame(scene, i);
            scene.step(1.0f / 60);
        }
    }
    for (auto _ : st) {
        tessera::Recording r = tessera::Recording::load(rec);
        benchmark::DoNotOptimize(r.frames.size());
    }
    std::filesystem::remove_all(std::filesystem::path(rec).parent_path());
}
BENCHMARK(BM_LoadRecordingOfOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
