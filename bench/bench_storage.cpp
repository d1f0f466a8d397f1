// Stored settings: the cost of a frame that changes many keys, from the sets to the end-of-frame
// commit, against a real database in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsCommitter.h"

namespace {

struct TempStore {
    std::filesystem::path dir;
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        te::PlayerPrefs::open(dir.string());
    }
    ~TempStore() {
        te::PlayerPrefs::close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("LevelLockStatus" + std::to_string(i));
    return keys;
}

// 1,000 int sets in one frame, then the frame ends and PrefsCommitter commits them.
void BM_ThousandSetsThenEndOfFrameCommit(benchmark::State& state) {
    TempStore store;
    te::SceneRunner runner;
    runner.scene().system<te::PrefsCommitter>();
    const auto keys = makeKeys(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& k : keys) te::PlayerPrefs::setInt(k, round);
        runner.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ThousandSetsThenEndOfFrameCommit)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same sets without a database: the in-memory map alone.
void BM_ThousandSetsInMemory(benchmark::State& state) {
    te::PlayerPrefs::close();
    const auto keys = makeKeys(1000);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& k : keys) te::PlayerPrefs::setInt(k, round);
        te::PlayerPrefs::save();
    }
    te::PlayerPrefs::deleteAll();
}
BENCHMARK(BM_ThousandSetsInMemory)->Unit(benchmark::kMicrosecond);

// A frame that changes nothing: the commit's steady-state cost.
void BM_FrameWithoutChanges(benchmark::State& state) {
    TempStore store;
    te::SceneRunner runner;
    runner.scene().system<te::PrefsCommitter>();
    for (auto _ : state) runner.step();
}
BENCHMARK(BM_FrameWithoutChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
