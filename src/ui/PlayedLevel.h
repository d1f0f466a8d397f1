#pragma once
// The number of the level on the board, for the screens below the level's floor: the level builder
// sits above them, so the scene connects the source.
#include <functional>
#include <optional>

namespace tessera {

class PlayedLevel {
public:
    /// Answers the current level number, or nothing while no level exists. Unset: nothing.
    static std::function<std::optional<int>()> source;

    static std::optional<int> Get() { return source ? source() : std::nullopt; }
};

}  // namespace tessera
