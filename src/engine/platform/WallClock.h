#pragma once
#include <cstdint>
#include <optional>

namespace te {

/// The device's date and time, in Unix milliseconds (UTC). Tests pin it so that due times, install
/// times and retention windows never depend on when the test runs.
class WallClock {
public:
    /// Now, or the pinned time when one is set.
    static int64_t nowMs();
    /// Pins the clock (tests); nullopt returns to the system clock.
    static void pin(std::optional<int64_t> unixMs);
    /// True while a pinned time is in force.
    static bool pinned();
    /// Moves a pinned clock forward; no effect on the system clock.
    static void advance(int64_t ms);
};

}  // namespace te
