#pragma once
// How the scooper answers one scripted drag in the real game: the finger presses, moves in a straight
// line at a steady pace, then stays down without moving; the scooper's centre is followed on screen.
// The same figures come out of a trace of the window (tools/feel.py), so the two can be compared.
#include <vector>

#include "engine/math/Types.h"

namespace te::testing {

class RealGame;

struct DragFeel {
    /// Screen pixels, origin bottom left (the runner's pointer frame).
    Vector2 from{0, 0}, to{0, 0};
    float seconds = 0.3f;  ///< the finger's move
    float hold = 3.0f;     ///< the finger stays down this long after it stops; the last position is final

    struct Figures {
        float travelRatio = 0;  ///< scooper's travel on screen / the finger's
        float settleTime = 0;   ///< s after the finger stops until it stays within 10 % of its final position
        float overshoot = 0;    ///< largest travel past the final position along the drag, / final travel
        float startDelay = 0;   ///< s after the press until it has moved 2 % of its final travel
    };
    /// Presses, drags and holds on a game whose level runs; the scooper's screen positions per frame.
    Figures measure(RealGame& game) const;
    /// The figures of a path sampled once per frame of `frameDt` from the press, the finger stopping
    /// at `stopTime`.
    static Figures fromPath(const std::vector<Vector2>& path, float frameDt, float stopTime,
                            Vector2 fingerTravel);
};

}  // namespace te::testing
