// Cost of recording one analytics event in the outbox (a file in WAL mode, as the game runs it)
// and of a frame of the ad stack's per-frame work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/SceneRunner.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/EventOutbox.h"

namespace {

std::string freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_OutboxAppend(benchmark::State& state) {
    const std::string dir = freshDir("tessera-bench-events");
    te::EventOutbox box;
    box.open(dir);
    box.setCapacity(static_cast<size_t>(state.range(0)));
    for (auto _ : state) box.append("analytics", "levelComplete", {{"levelID", int64_t{7}}});
    box.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OutboxAppend)->Arg(1000)->Arg(10000);

void BM_OutboxUnsentBatch(benchmark::State& state) {
    te::EventOutbox box;
    for (int i = 0; i < 5000; ++i) box.append("analytics", "e", {{"levelID", int64_t{i}}});
    for (auto _ : state) benchmark::DoNotOptimize(box.unsent(50));
}
BENCHMARK(BM_OutboxUnsentBatch);

void BM_AdNetworkFrame(benchmark::State& state) {
    te::SceneRunner run(1.0f / 60);
    auto& ads = run.scene().system<te::AdNetwork>();
    ads.initialize("key");
    run.step(60);
    for (auto _ : state) run.step(1);
}
BENCHMARK(BM_AdNetworkFrame);

}  // namespace

BENCHMARK_MAIN();
