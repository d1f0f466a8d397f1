#include "app/GameRun.h"

#include <cstdio>

#include "engine/core/SceneRunner.h"

namespace tessera {

int runGame(const AppOptions& o) {
    // Headless only for now; the window arrives with the rendering layer.
    te::SceneRunner runner(o.frameDt);
    runner.runFor(o.seconds > 0 ? o.seconds : 1.0f);
    std::printf("frames=%d sim_s=%.3f\n", te::Time::frameCount(), te::Time::realtimeSinceStartup());
    return 0;
}

}  // namespace tessera
