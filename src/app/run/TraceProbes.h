#pragma once
// The named values a frame trace shows after the clocks. Whoever builds a scene adds the probes
// of the state a tester looks at; a probe is asked once per traced frame, after the frame ended,
// and must find its objects afresh (they may be gone).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

class TraceProbes {
public:
    using Probe = std::function<nlohmann::json()>;
    /// Adds a probe, or replaces the one of that name in its place.
    static void add(std::string name, Probe probe);
    /// Removes a probe; nothing when it is missing.
    static void remove(std::string_view name);
    /// Removes every probe.
    static void clear();
    /// Probe names in the order they were added.
    static std::vector<std::string> names();
    /// Every probe's value, in order, appended to `out`.
    static void sample(nlohmann::ordered_json& out);
    /// Adds the probes any scene has: the fade overlay's alpha ("fade") and the names of the
    /// navigation views, pop-up windows and button groups shown ("windows").
    static void addGenericProbes();
    /// Adds the game's state a tester looks at: the level (CurrentLevel, PaintedCounter,
    /// requireCounter), the run's flags, the scooper and the ad pacing; null while its owner is absent.
    static void addGameProbes();
};

}  // namespace tessera
