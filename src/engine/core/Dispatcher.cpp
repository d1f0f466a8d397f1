/*
 * Collects callbacks under a mutex and runs them in posting order when drained.
 */
#include "engine/core/Dispatcher.h"

#include <mutex>
#include <vector>

namespace te {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void Dispatcher::post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void Dispatcher::drain() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(g_mutex);
        // Swapped out so callbacks run unlocked: one may call post, and that work waits for the
        // next drain.
        run.swap(g_queue);
    }
    for (auto& fn : run)
        if (fn) fn();
}

size_t Dispatcher::pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

}  // namespace te
