#pragma once
// The bot: plays the game through the same input path as a finger. It reads the board, picks a loose
// cube and an open hole it can be pushed into in a straight line, drives the scooper round to behind
// the cube, keeping the cube out of the band the scooper sweeps, and pushes it there. A cube it
// cannot get behind goes into a wall, which sends it back into the field; when nothing has filled
// for long it shoves about at random. It taps the board apart when a level is complete and presses
// the next-level button.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {
class GameObject;
}

namespace tessera {

class AutoplayBot : public te::Component {
public:
    /// What the bot knows of the board: the grid of cells and the walls around it.
    struct Board {
        enum Cell : char { Solid = 'S', Open = 'O', Filled = 'F' };
        te::Vector2 origin{0, 0};  ///< centre of cell (column 0, row 0) on the ground plane (x, z)
        float cell = 1;
        int width = 0, height = 0;
        std::vector<char> cells;           ///< row-major, row 0 first
        te::Vector2 min{0, 0}, max{0, 0};  ///< inner faces of the walls

        char at(int column, int row) const;
        te::Vector2 centre(int column, int row) const;
    };
    /// Where a straight push of a cube from `from` to `to` ends.
    struct Sweep {
        bool clear = false;         ///< reaches `to` or an open hole
        int filled = 0;             ///< filled holes crossed on the way
        int column = -1, row = -1;  ///< the open hole it meets first, or -1
        te::Vector2 end{0, 0};      ///< the point of that hole, else `to`
    };

    /// Sweeps a cube of half size `half` along the segment; the first open hole it touches takes it.
    static Sweep sweep(const Board& board, te::Vector2 from, te::Vector2 to, float half);
    /// Whether the scooper's footprint (centre, heading, half width across, half depth along) lies
    /// within the walls.
    static bool fits(const Board& board, te::Vector2 centre, te::Vector2 heading, float halfWidth,
                     float halfDepth);
    /// The finger position that sets the scooper's target to `target`, given where the finger and
    /// the scooper were at touch-down.
    static te::Vector2 fingerFor(te::Vector2 pressAt, te::Vector2 touchStart, te::Vector2 target,
                                 float sensitivity, float dpiMultiplier);

    /// Give up on a cube that has not come closer to its goal in this many seconds of pushing.
    float stallTimeout = 4.0f;
    /// Extra cost of a push per other cube lying where the scooper must go to get behind it.
    float crowdCost = 4.0f;
    /// Thrust of the scooper on its way to a cube: gentle, so that it shoves the others less far.
    float travelThrust = 0.8f;
    /// Room behind the pushing position the scooper needs to line up a push.
    float runUp = 0.9f;
    /// Seconds without a fill after which the bot shoves about at random, and for how long.
    float stuckAfter = 40.0f, shakeFor = 8.0f;
    /// Scale of the thrust while pushing a cube.
    float pushThrust = 0.7f;

    void Update() override;

    int presses() const { return m_presses; }

private:
    struct Plan {
        int cube = -1;
        std::vector<te::Vector2> goals;  ///< waypoints, the last one is the hole
        size_t stage = 0;
        float bestDist = 0;
        float since = 0;
        bool seen = false;
        float side = 0;           ///< the way round the cube, once chosen: +1 or -1
        bool hop = false;         ///< the scooper has lined up for the run-up, and goes onto it
        bool flipped = false;     ///< the way round the cube was reversed at a wall
        float pushing = 0;        ///< seconds of pushing since the cube last came closer
        bool wasPushing = false;  ///< the last frame pushed
        te::Vector2 lastPos{0, 0};
    };

    void play();
    bool watchAd();  ///< true while an ad covers the screen
    bool answerPopups();  ///< true while a window of the game waits for an answer (AutoplayBot_Popups.cpp)
    void breakBoard();
    void nextLevel();
    bool readBoard();
    bool choosePlan();
    /// Lateral offset of the scooper that keeps its footprint inside when pushing `c` along `u`.
    bool approachOffset(te::Vector2 c, te::Vector2 u, float& offset) const;
    void drive(te::Vector2 direction, float thrust);
    float nextRandom();  ///< 0 to 1
    void press(te::Vector2 p);
    void move(te::Vector2 p);
    void release();
    bool tapButtonOf(te::GameObject* window);

    Board m_board;
    Plan m_plan;
    bool m_down = false;
    te::Vector2 m_pointer{0, 0};
    float m_nextTap = 0;
    int m_lastPainted = -1;
    int m_presses = 0;
    int m_releaseFrames = 0;
    std::unordered_map<int, float> m_skipUntil;  // cubes given up on, until this game time
    std::unordered_map<int, int> m_failures;     // pushes given up on, per cube, since it last moved far
    float m_halfWidth = 1.6f, m_halfDepth = 0.3f;
    float m_movingSince = 0, m_backOffUntil = 0, m_nextPlanAt = 0;
    te::Vector2 m_backOffDir{0, -1};
    uint32_t m_random = 2463534242u;
    float m_lastSnap = -1;  // game time of the last turn on the spot
    float m_lastFillAt = 0, m_shakeUntil = 0;
    float m_nextAdTap = 0;  // real time
    float m_nextPopupTap = 0;  // real time
};

}  // namespace tessera
