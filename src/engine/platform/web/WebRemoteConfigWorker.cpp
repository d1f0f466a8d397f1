// Where a remote-configuration completion runs on the page, which has no threads: on the main loop
// at the start of the next frame, where the desktop joins its worker thread, so fetched values are
// applied in the same frame as there.
#include "engine/core/Dispatcher.h"
#include "engine/platform/local/RemoteConfig.h"

namespace te {

void RemoteConfig::onWorker(std::function<void()> work) {
    // The task keeps the service alive until it ran, as the desktop's destructor waits for its worker.
    Dispatcher::post([self = shared_from_this(), work = std::move(work)] {
        work();
        // What the completion handed to the main thread runs now, in this frame, as on the desktop.
        Dispatcher::drain();
    });
}

void RemoteConfig::joinWorkers() {}

}  // namespace te
