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
    /// Sets the device's date and time to `unixMs` from now on: the clock runs on from there with
    /// the system's (a run that tries a date without waiting for it). nullopt returns to the
    /// system's date. A pinned time still wins.
    static void startAt(std::optional<int64_t> unixMs);
    /// Parses "YYYY-MM-DDTHH:MM:SSZ" (UTC) into Unix milliseconds; nullopt when it is not that.
    static std::optional<int64_t> parseIso(const char* text);
};

}  // namespace te
