// Reading and writing the settings file: the start step reads the cached copy on the main thread,
// and a download is parsed there too, so both must stay far below a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "settings/SettingsData.h"
#include "settings/XMLOp.h"

using namespace tessera;

namespace {

CONSTATNS shippedRecord() {
    auto d = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    return d ? d.value->VARIABLE : CONSTATNS{};
}

void BM_ReadSettingsFile(benchmark::State& state) {
    const std::string text = XMLOp::ToText(shippedRecord());
    for (auto _ : state) {
        auto r = XMLOp::DeserializeText(text, "bench");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSettingsFile);

void BM_WriteSettingsFile(benchmark::State& state) {
    const CONSTATNS record = shippedRecord();
    for (auto _ : state) {
        std::string text = XMLOp::ToText(record);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteSettingsFile);

}  // namespace

BENCHMARK_MAIN();
