#pragma once
// The upward links of the game's floors: a lower floor asks or tells through a hook or an event of
// its own, and this connects each to the class on the floor above that answers.

namespace tessera {

class FloorLinks {
public:
    /// Connects every link. Creating a scene clears them, so call this after the scene exists and
    /// before its objects are built. The links look the higher objects up at each use, so the order
    /// in which those objects appear does not matter.
    static void connect();
};

}  // namespace tessera
