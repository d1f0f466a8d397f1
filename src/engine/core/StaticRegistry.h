#pragma once
#include <functional>

namespace te {

/// Class-wide state that must start clean with every scene. A class with static fields registers a
/// reset once (see StaticReset); creating a Scene runs every reset.
class StaticRegistry {
public:
    /// Adds a reset function; called at static-initialisation time.
    static void add(void (*reset)());
    /// Runs every registered reset, in registration order.
    static void resetAll();
};

/// Registers a reset at static-initialisation time: `static te::StaticReset s_reset([] { instance = nullptr; });`
struct StaticReset {
    explicit StaticReset(void (*reset)()) { StaticRegistry::add(reset); }
};

}  // namespace te
