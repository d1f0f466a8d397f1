// The other half of a board's life: taking it down (ClearObjects and the end of the frame that
// frees it), and the first frame after a build, both for square pictures of several sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "DiscCatalog.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/Scene.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"

using namespace tessera;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

constexpr float kFrame = 1.0f / 60;

// A board that has stood for a few frames (its heap spawned) goes: ClearObjects, then the frame
// whose end frees it.
void BM_ClearLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    te::Scene scene;
    LevelData data;
    Level_Creator& lc = tessera::LevelRigBuilder::Build(scene, data, discCatalog(n));
    scene.step(kFrame);  // Start builds the first board
    for (auto _ : state) {
        lc.CreateLevel(-1);
        for (int i = 0; i < 4; ++i) scene.step(kFrame);  // the heap spawns after a short wait
        const auto t0 = std::chrono::steady_clock::now();
        lc.ClearObjects();
        scene.step(kFrame);
        state.SetIterationTime(seconds(t0));
    }
    state.counters["holes"] = lc.requireCounter;
}
BENCHMARK(BM_ClearLevel)->Arg(16)->Arg(64)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame right after CreateLevel: the new board's bodies meet the physics world.
void BM_FirstFrameAfterBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    te::Scene scene;
    LevelData data;
    Level_Creator& lc = tessera::LevelRigBuilder::Build(scene, data, discCatalog(n));
    scene.step(kFrame);
    for (auto _ : state) {
        lc.CreateLevel(-1);
        const auto t0 = std::chrono::steady_clock::now();
        scene.step(kFrame);
        state.SetIterationTime(seconds(t0));
    }
    state.counters["holes"] = lc.requireCounter;
}
BENCHMARK(BM_FirstFrameAfterBuild)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
