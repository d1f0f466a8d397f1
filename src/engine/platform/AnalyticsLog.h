#pragma once
// What the game's attribution and product analytics layers ask of the platform: append an event.
// src/app installs the implementation; until then events are dropped (a scene built without the app).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace te {

/// One parameter of an event: a text, an integer or a number.
struct EventParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    /// The value as printed by `tessera events` (integers in decimal, texts as they are).
    std::string valueText() const;
};

class AnalyticsLog {
public:
    virtual ~AnalyticsLog() = default;

    /// The log the game writes to: the installed one, else one that drops every event.
    static AnalyticsLog& current();
    /// Makes `find` the way current() reaches the log; null goes back to dropping events.
    static void install(AnalyticsLog& (*find)());

    /// Records an event of `service` now; returns its id (empty when dropped).
    virtual std::string append(std::string_view service, std::string_view name,
                               std::vector<EventParam> params = {}) = 0;
};

}  // namespace te
