// The UI's own CPU work per frame: laying out and building the geometry of a busy screen (what
// UiSystem does before the GL upload), hit testing a press, and laying out a wrapped label.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// `panels` panels, each a background, a button with a label and a coin label: 5 widgets a panel.
te::UiSystem& buildScreen(te::Scene& scene, int panels, std::vector<te::Text*>* labels = nullptr) {
    te::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<te::Canvas>();
    for (int i = 0; i < panels; ++i) {
        te::GameObject& panel = scene.createObject("Panel", &canvas.transform());
        panel.addComponent<te::RectTransform>().place({0, 0}, {250, 90},
                                                      {10.0f + (i % 2) * 270, 10.0f + (i / 2) * 95});
        panel.addComponent<te::Image>().color = te::Color(0, 0, 0, 0.4f);
        te::GameObject& btn = scene.createObject("Button", &panel.transform());
        btn.addComponent<te::RectTransform>().place({1, 0.5f}, {90, 70}, {-10, 0});
        btn.addComponent<te::Image>();
        btn.addComponent<te::Button>();
        te::GameObject& lbl = scene.createObject("Label", &btn.transform());
        lbl.addComponent<te::RectTransform>().stretch();
        lbl.addComponent<te::Text>().setText("GET");
        te::GameObject& coins = scene.createObject("Coins", &panel.transform());
        coins.addComponent<te::RectTransform>().place({0, 0.5f}, {140, 60}, {10, 0});
        auto& t = coins.addComponent<te::Text>();
        t.setText("<sprite=0>1.5K");
        if (labels) labels->push_back(&t);
    }
    return scene.system<te::UiSystem>();
}

void BM_UiDrawList(benchmark::State& state) {
    te::SceneRunner runner;
    std::vector<te::Text*> labels;
    te::UiSystem& ui = buildScreen(runner.scene(), static_cast<int>(state.range(0)), &labels);
    int frame = 0;
    for (auto _ : state) {
        // One label changes every frame, as a HUD's counter does.
        labels[static_cast<size_t>(frame) % labels.size()]->setText("<sprite=0>" + std::to_string(frame));
        ++frame;
        benchmark::DoNotOptimize(ui.buildDrawList().quadCount());
    }
    state.counters["widgets"] = static_cast<double>(state.range(0) * 5);
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    te::SceneRunner runner;
    te::UiSystem& ui = buildScreen(runner.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({480, 55}).handler);
}
BENCHMARK(BM_UiHitTest)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutWrapped(benchmark::State& state) {
    const te::Font& font = te::Font::defaultFont();
    const std::string text = "Watch a video to unlock this vehicle: <sprite=0>2500 or 3 LEFT";
    for (auto _ : state) benchmark::DoNotOptimize(te::TextLayout::build(font, text, 32, 300).lines.size());
}
BENCHMARK(BM_TextLayoutWrapped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
