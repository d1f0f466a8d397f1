// Where a remote-configuration completion runs on the desktop: a worker thread of the service,
// joined at the start of the next frame (the page has its own variant, without threads).
#include "engine/core/Dispatcher.h"
#include "engine/platform/local/RemoteConfig.h"

namespace te {

void RemoteConfig::onWorker(std::function<void()> work) {
    // The barrier goes into the queue before the worker can post anything behind it.
    std::weak_ptr<RemoteConfig> weak = weak_from_this();
    Dispatcher::post([weak] {
        if (auto s = weak.lock()) s->joinWorkers();
        // What the worker handed to the main thread runs now, in this frame, however fast it was.
        Dispatcher::drain();
    });
    m_workers.emplace_back(std::move(work));
}

void RemoteConfig::joinWorkers() {
    for (std::thread& t : m_workers)
        if (t.joinable()) t.join();
    m_workers.clear();
}

}  // namespace te
