// The bot's time per frame (its whole Update: reading the board, planning, steering) while it plays
// the real game headless: the first shipped levels, a 32 x 32 board of 540 holes and the 128 x 128
// board of 3,000 holes in a centred block. Prints the worst and the mean frame, and how many frames
// took over half a millisecond (processor time of the thread). Goal: the worst frame under 0.5 ms on every shipped level and on
// the 32 x 32 board.
//
// The game's own bot object is switched off and a second one runs between two stopwatch
// components: Update runs in registration order, so the stopwatches bracket exactly the bot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "BlockPictures.h"
#include "app/bot/AutoplayBot.h"
#include "app/run/AppOptions.h"
#include "app/run/GameSession.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Texture.h"
#include "engine/render/Png.h"

using namespace tessera;

namespace {

// Processor time of this thread: on a shared machine the wall clock also counts the time the bot
// waited for a core.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct BotTimes {
    double start = 0;
    double worstMs = 0, totalMs = 0;
    int frames = 0, over = 0;
};

class BotClockStart : public te::Component {
public:
    void Update() override { times->start = threadCpuMs(); }
    BotTimes* times = nullptr;
};

class BotClockStop : public te::Component {
public:
    void Update() override {
        const double ms = threadCpuMs() - times->start;
        times->worstMs = std::max(times->worstMs, ms);
        times->totalMs += ms;
        ++times->frames;
        times->over += ms > 0.5;
    }
    BotTimes* times = nullptr;
};

void runBot(benchmark::State& state, const std::string& catalog, int levels, double seconds) {
    BotTimes times;
    int finished = 0;
    double simulated = 0;
    for (auto _ : state) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("tessera-bench-bot-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        AppOptions o;
        o.headless = o.autoplay = true;
        o.levels = levels;
        o.seconds = static_cast<float>(seconds);
        o.dataDir = data.string();
        o.catalogDir = catalog;
        o.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
        {
            te::Scene scene;
            GameSession session(scene, o);
            if (!session.ok()) {
                state.SkipWithError("the game did not start");
                return;
            }
            if (te::GameObject* own = scene.find("AutoplayBot")) own->setActive(false);
            scene.createObject("BotClockStart").addComponent<BotClockStart>().times = &times;
            scene.createObject("TimedBot").addComponent<AutoplayBot>();
            scene.createObject("BotClockStop").addComponent<BotClockStop>().times = &times;
            te::SceneRunner runner(scene, o.frameDt);
            while (scene.clock().realtime < seconds) {
                runner.step();
                if (session.afterFrame()) break;
            }
            finished += session.levelsCompleted();
            simulated += scene.clock().realtime;
        }
        std::filesystem::remove_all(data);
    }
    state.counters["worst_ms"] = times.worstMs;
    state.counters["mean_us"] = times.frames ? times.totalMs * 1e3 / times.frames : 0;
    state.counters["frames_over_0.5ms"] = times.over;
    state.counters["levels"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

void BM_BotShippedLevels(benchmark::State& state) {
    runBot(state, "", static_cast<int>(state.range(0)), 40000);
}
BENCHMARK(BM_BotShippedLevels)->Arg(74)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotBlockBoard(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0)), holes = static_cast<int>(state.range(1));
    runBot(state, blockCatalog(size, holes), 1, static_cast<double>(state.range(2)));
}
// 32 x 32 with 540 holes, played to the end; 128 x 128 with 3,000 for 60 simulated seconds.
BENCHMARK(BM_BotBlockBoard)->Args({32, 540, 3600})->Args({128, 3000, 60})->Iterations(1)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
