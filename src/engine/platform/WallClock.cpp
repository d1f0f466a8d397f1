#include "engine/platform/WallClock.h"

#include <atomic>
#include <chrono>

namespace te {

namespace {
// INT64_MIN means "not pinned"; atomic because HTTP completions may read it from a worker thread.
std::atomic<int64_t> g_pinned{INT64_MIN};
}  // namespace

int64_t WallClock::nowMs() {
    const int64_t p = g_pinned.load();
    if (p != INT64_MIN) return p;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::pin(std::optional<int64_t> unixMs) {
    g_pinned.store(unixMs ? *unixMs : INT64_MIN);
}

bool WallClock::pinned() {
    return g_pinned.load() != INT64_MIN;
}

void WallClock::advance(int64_t ms) {
    int64_t p = g_pinned.load();
    if (p != INT64_MIN) g_pinned.store(p + ms);
}

}  // namespace te
