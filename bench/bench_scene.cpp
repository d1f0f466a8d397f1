// The engine's own cost per frame: Scene::step with many idle components, and with many tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60;

// Has an Update, so the scene calls it every frame.
class Idle : public te::Component {
public:
    void Update() override {}
};
// Has no per-frame hook; the scene stops visiting it after its first frame.
class Passive : public te::Component {};

// Reports seconds per item per frame next to the time per frame.
void perItem(benchmark::State& state, int items) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * items,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class C>
void BM_StepComponents(benchmark::State& state) {
    te::Scene scene;
    for (int i = 0; i < kCount; ++i) scene.createObject("c").addComponent<C>();
    scene.step(kFrame);  // Start runs once
    for (auto _ : state) scene.step(kFrame);
    perItem(state, kCount);
}
BENCHMARK(BM_StepComponents<Idle>)->Name("BM_Step/10k_components_with_empty_Update");
BENCHMARK(BM_StepComponents<Passive>)->Name("BM_Step/10k_components_without_Update");

void BM_StepFloatTweens(benchmark::State& state) {
    te::Scene scene;
    te::GameObject& owner = scene.createObject("owner");
    std::vector<float> values(kCount);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        te::Tween::to(
            &owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .setLoops(-1, te::LoopType::Yoyo);
    }
    scene.step(kFrame);
    for (auto _ : state) scene.step(kFrame);
    benchmark::DoNotOptimize(values.data());
    perItem(state, kCount);
}
BENCHMARK(BM_StepFloatTweens)->Name("BM_Step/10k_float_tweens");

void BM_StepMoveTweens(benchmark::State& state) {
    te::Scene scene;
    for (int i = 0; i < kCount; ++i) {
        te::GameObject& go = scene.createObject("cell");
        te::TransformTween::localMove(go.transform(), {1, 2, 3}, 1.0f).setLoops(-1, te::LoopType::Yoyo);
    }
    scene.step(kFrame);
    for (auto _ : state) scene.step(kFrame);
    perItem(state, kCount);
}
BENCHMARK(BM_StepMoveTweens)->Name("BM_Step/10k_localMove_tweens");

void BM_EmptyStep(benchmark::State& state) {
    te::Scene scene;
    for (auto _ : state) scene.step(kFrame);
}
BENCHMARK(BM_EmptyStep)->Name("BM_Step/empty_scene");

}  // namespace

BENCHMARK_MAIN();
