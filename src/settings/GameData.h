#pragma once

namespace tessera {

/// Game-wide state of play.
class GameData {
public:
    /// A level is in play; while false the scooper gets no push.
    static bool isStarted;
};

}  // namespace tessera
