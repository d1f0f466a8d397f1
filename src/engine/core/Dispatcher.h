#pragma once
#include <functional>

namespace te {

/// Hands work from other threads to the main thread: post() from anywhere, and the scene runs
/// everything posted at the start of its next frame, in posting order.
class Dispatcher {
public:
    /// Queues fn for the main thread; safe from any thread.
    static void post(std::function<void()> fn);
    /// Runs everything queued so far; main thread only (the scene calls it).
    static void drain();
    /// Number of queued calls.
    static size_t pending();
};

}  // namespace te
