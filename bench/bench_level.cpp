// CreateLevel (level map, board objects, heap layout) for square pictures of several sizes.
// Goal: a 128 x 128 board is built within one 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include "DiscCatalog.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"

using namespace tessera;

namespace {

// Processor time of this thread: on a shared machine the wall clock also counts the time the build
// waited for a core.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_CreateLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto cat = discCatalog(n);
    te::Scene scene;
    LevelData data;
    Level_Creator& lc = tessera::LevelRigBuilder::Build(scene, data, cat);
    lc.CreateLevel(-1);
    scene.step(1.0f / 60);  // the first physics step after a build is the costly one; take it here
    double cpu = 0;
    for (auto _ : state) {
        // Only the build is timed; the previous board goes at the end of the frame that follows.
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuSeconds();
        lc.CreateLevel(-1);
        cpu += threadCpuSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        scene.step(1.0f / 60);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["cells"] = n * n;
    state.counters["holes"] = lc.requireCounter;
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(n) * n,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateLevel)->Arg(16)->Arg(64)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
