// The game's screen layer per frame, headless: a scene step with the whole layer built (the
// components' own per-frame work, the tweens of its animations, hit testing of a press), and the
// UI's layout and geometry of the gameplay HUD. What the window adds on top is the GL upload.
#include <benchmark/benchmark.h>

#include "app/scene/UiScene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/UiSystem.h"

using namespace tessera;

namespace {

struct Layer {
    te::SceneRunner runner{1.0f / 60.0f};
    tessera::UiScene ui;
    Layer(bool gameplay) {
        te::PlayerPrefs::deleteAll();
        te::Screen::setSize(540, 960);
        ui = tessera::buildUiScene(runner.scene(), tessera::UiSceneData{});
        if (gameplay) ui.startGameTrigger->click();
        runner.runFor(1.0f);
    }
};

void BM_UiSceneStep(benchmark::State& state) {
    Layer l(state.range(0) != 0);
    for (auto _ : state) l.runner.step();
    state.SetLabel(state.range(0) ? "gameplay" : "menu");
}
BENCHMARK(BM_UiSceneStep)->Arg(0)->Arg(1);

void BM_UiSceneDrawList(benchmark::State& state) {
    Layer l(true);
    te::UiSystem& ui = l.runner.scene().system<te::UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.buildDrawList());
}
BENCHMARK(BM_UiSceneDrawList);

void BM_UiSceneHitTest(benchmark::State& state) {
    Layer l(true);
    te::UiSystem& ui = l.runner.scene().system<te::UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({270, 480}));
}
BENCHMARK(BM_UiSceneHitTest);

void BM_UiSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        te::SceneRunner r;
        benchmark::DoNotOptimize(tessera::buildUiScene(r.scene(), tessera::UiSceneData{}));
    }
}
BENCHMARK(BM_UiSceneBuild);

}  // namespace

BENCHMARK_MAIN();
