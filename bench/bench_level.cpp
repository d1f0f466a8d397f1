// CreateLevel (level map, board objects, heap layout) for square pictures of several sizes.
// Goal: a 128 x 128 board is built within one 16.7 ms frame. BM_GameLevelChange: the same change in
// the whole game (theme, night colours and all), the first of a run apart from the later ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

#include "BlockPictures.h"
#include "DiscCatalog.h"
#include "app/run/AppOptions.h"
#include "app/run/GameSession.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/SceneRunner.h"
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

// The game's level change on the 128 x 128 board of 3,000 holes in a block: CreateLevel and the
// frame after it (its first physics step), in processor time of this thread. The first change of
// a run is reported on its own.
void BM_GameLevelChange(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tessera-bench-level-data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    AppOptions o;
    o.headless = true;
    o.dataDir = data.string();
    o.catalogDir = blockCatalog(128, 3000);
    o.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
    double first = -1, later = 0;
    int laterCount = 0;
    {
        te::Scene scene;
        GameSession session(scene, o);
        if (!session.ok()) return state.SkipWithError("the game did not start");
        te::SceneRunner runner(scene, o.frameDt);
        // Frames as the game's run loop steps them, the session looking on after each.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                runner.step();
                session.afterFrame();
            }
        };
        frames(60);  // the first board is up, its heap spawned
        Level_Creator& lc = *Level_Creator::instance;
        for (auto _ : state) {
            const double c0 = threadCpuSeconds();
            lc.CreateLevel(-1);
            frames(1);
            const double ms = (threadCpuSeconds() - c0) * 1e3;
            state.SetIterationTime(ms / 1e3);
            if (first < 0) {
                first = ms;
            } else {
                later += ms;
                ++laterCount;
            }
            frames(12);  // the heap spawns, the night colours are applied again
        }
        scene.applicationQuit();
    }
    std::filesystem::remove_all(data);
    state.counters["first_ms"] = first;
    state.counters["later_ms"] = laterCount ? later / laterCount : 0;
}
BENCHMARK(BM_GameLevelChange)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
