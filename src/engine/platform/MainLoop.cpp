/*
 * Runs the frames back to back on the calling thread; without a finish the exit code is 0.
 */
#include "engine/platform/MainLoop.h"

namespace te {

int MainLoop::run(std::shared_ptr<Loop> loop) {
    while (loop->frame()) {
    }
    return loop->finish ? loop->finish() : 0;
}

}  // namespace te
