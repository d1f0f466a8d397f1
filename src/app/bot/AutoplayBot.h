#pragma once
// The bot: plays the game through the same input path as a finger. It reads the board, picks a loose
// cube and an open hole it can be pushed into in a straight line, drives the scooper round to behind
// the cube, keeping the cube out of the band the scooper sweeps, and pushes it there. A cube it
// cannot get behind goes into a wall, and the bot drives away from it, so that the wall sends it
// back into the field; when nothing has filled for long it shoves about at random. It closes what
// covers the screen (an ad once watched, the promotional interstitial), taps the board apart when
// a level is complete and presses the next-level button.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
    float stallTimeout = 3.5f;
    /// Extra cost of a push per other cube lying where the scooper must go to get behind it.
    float crowdCost = 4.0f;
    /// Extra cost of a push per cube lying in the band the scooper sweeps on its way to the hole.
    float aheadCost = 2.0f;
    /// Thrust of the scooper on its way to a cube.
    float travelThrust = 1.7f;
    /// Room behind the pushing position the scooper needs to line up a push.
    float runUp = 0.9f;
    /// Seconds without a fill after which the bot shoves about at random, and for how long.
    float stuckAfter = 40.0f, shakeFor = 8.0f;
    /// Scale of the thrust while pushing a cube.
    float pushThrust = 2.0f;
    /// Least thrust on the way to a point near the scooper, and while turning towards one.
    float nearThrust = 0.9f, turnThrust = 0.35f;
    /// A blade this many times the normal width drives straight passes that carry every cube
    /// across its face over the holes in their lanes, when one costs no more than this a fill
    /// (in board units driven, a radian of turning counting as passTurnCost).
    float passWidth = 1.5f, passCostPerFill = 3.0f, passTurnCost = 2.0f;

    void Update() override;

    int presses() const { return m_presses; }

private:
    struct Plan {
        te::Ref<te::GameObject> cube;      ///< the cube being pushed; null when there is no plan
        std::array<te::Vector2, 2> goals;  ///< waypoints, the last one is the hole
        size_t goalCount = 0;
        size_t stage = 0;
        float bestDist = 0;
        float since = 0;
        bool seen = false;
        float side = 0;           ///< the way round the cube, once chosen: +1 or -1
        bool hop = false;         ///< the scooper has lined up for the run-up, and goes onto it
        bool flipped = false;     ///< the way round the cube was reversed at a wall
        float pushing = 0;        ///< seconds of pushing since the cube last came closer
        bool wasPushing = false;  ///< the last frame pushed
        bool intoWall = false;    ///< the goal is a wall, for the wall to send the cube back
        bool cornered = false;    ///< the way round the cube has found no room to go on
        int wedged = 0;           ///< times the scooper backed off wedged on the way to this cube
        float roundSince = -1;    ///< since when the way round has stayed near roundAt
        te::Vector2 roundAt{0, 0};
        float leftToGo = 0;        ///< the least angle round the cube to the run-up seen so far
        float progressSince = -1;  ///< since when, or -1 before the way round began
        te::Vector2 lastPos{0, 0};
        te::Vector2 firstPos{0, 0};  ///< where the cube lay when the plan was made
    };
    /// Where the plan's cube stands this frame, relative to its goal and to the scooper.
    struct Step {
        te::Vector2 cube{0, 0}, goal{0, 0};
        float dist = 0;     ///< cube to goal
        bool last = false;  ///< the goal is the hole
        bool stalled = false;
        te::Vector2 u{0, 1};  ///< the push direction
        float off = 0;        ///< lateral offset of the scooper behind the cube
        te::Vector2 scooper{0, 0}, heading{0, 1};
        float lat = 0, along = 0;  ///< the cube in the scooper's frame
        bool lined = false;        ///< lined up behind the cube: push
    };
    /// A straight pass of a wide blade from where it stands.
    struct Pass {
        bool active = false;
        te::Vector2 from{0, 0}, u{0, 1};
        float length = 0;  ///< along u, to just past the last hole it means to fill
        float since = 0, movedAt = 0, best = 0;
    };
    /// A cube a pass carries and the hole its lane meets first.
    struct PassHit {
        int column = -1, row = -1;
        float along = 0;  ///< of the hole, from the pass's start
    };
    /// What the bot asks of the scooper this frame.
    struct Steer {
        te::Vector2 dir{0, 1};
        float thrust = 0;
        const char* mode = "";
    };

    // The phases of a frame of play, in order.
    void play();
    void startLevel();                    ///< the first touch starts the level
    void watchProgress(float now);        ///< notes fills; long without one, starts shaking
    void shake(float now);                ///< shoves about at random
    te::GameObject* planCube(float now);  ///< the cube of a valid plan, choosing one when needed
    /// Chooses a pass for a wide blade (AutoplayBot_Pass.cpp); false when none is worth it.
    bool choosePass(float now);
    bool drivePass(float now);                                 ///< false once the pass is over
    void idle(float now);                                      ///< no plan: back off, or lift the finger
    bool follow(te::GameObject& cube, float now, Step& step);  ///< false when the cube jumped
    void giveUp(const Step& step, float now);
    /// Drives away from the cube at `c` for a while: out of its way, and out of the reach within
    /// which a wall does not send a cube back.
    void retreat(te::Vector2 c, te::Vector2 scooper, te::Vector2 heading, float now);
    void watchWedged(const Step& step, float now);
    Steer steer(const Step& step, float now);
    Steer approach(const Step& step);  ///< round to behind the cube and onto the push line
    /// Which way round the cube at `c` (+1 or -1) on a circle of radius `r`, from the angle `from`
    /// to `from + delta` (the shorter way).
    float wayRound(te::Vector2 c, float r, float from, float delta) const;
    float roundRadius() const;  ///< of the circle on which the scooper goes round a cube
    /// How far the way round the cube at `c`, from the scooper at `s` to behind the cube for a push
    /// along `u`, runs out of the room within which the scooper turns freely, the better way of the
    /// two (0: clear).
    float roundBlocked(te::Vector2 c, te::Vector2 u, te::Vector2 s) const;
    /// Whether the scooper at `s` can get behind the cube at `c` for a push along `u`: it is there
    /// already, or a way round it has room.
    bool canGetBehind(te::Vector2 c, te::Vector2 u, te::Vector2 s) const;
    /// `p` moved in from the walls far enough for the scooper to turn freely there.
    te::Vector2 inside(te::Vector2 p) const;
    te::Vector2 randomSpot();  ///< a random point of the board, within the walls

    bool watchAd();             ///< true while an ad covers the screen
    bool closePromo();          ///< true while the promotional interstitial covers it
    bool passEconomyWindows();  ///< true while an economy window is up (AutoplayBot_Windows.cpp)
    /// Closes a collection window or the garage if one is open (AutoplayBot_Collections.cpp).
    bool closeCollections();
    bool answerPopups();  ///< true while a window of the game waits for an answer (AutoplayBot_Popups.cpp)
    void breakBoard();
    void nextLevel();
    bool readBoard();
    /// Looks for a plan within this frame's share of the search; false while none is chosen (the
    /// search may go on next frame: see m_search).
    bool choosePlan();
    // What reaching the start of a push of cube `c` along `u` (`off` to the side of its middle)
    // costs from `s`: the way there, more when the scooper must go round the cube.
    float pushStartCost(te::Vector2 s, te::Vector2 c, te::Vector2 u, float off) const;
    void startSearch(float now);  ///< takes this frame's snapshot of the cubes for a new search
    /// The pushes by way of a solid cell or into a wall, and the choice; `work` as in choosePlan.
    bool finishSearch(float now, long& work);
    /// Chebyshev distance in cells from every cell to the nearest hole, open or filled, into
    /// m_clear, and to the nearest open one into m_clearOpen.
    void measureClearance();
    void measureClearance(std::vector<uint16_t>& out, bool openOnly) const;
    /// Cubes where the scooper must go to get behind the cube at c to push it along u.
    float crowd(te::Vector2 c, te::Vector2 u) const;
    /// Cubes in the band the scooper sweeps pushing from c to end; one on top of another weighs more.
    float ahead(te::Vector2 c, te::Vector2 end) const;
    /// A cube whose pushes keep failing where it lies.
    bool failing(const te::GameObject* cube) const;
    void gatherCubes();  ///< the loose cubes into m_cubes, keeping its storage
    /// Lateral offset of the scooper that keeps its footprint inside when pushing `c` along `u`.
    bool approachOffset(te::Vector2 c, te::Vector2 u, float& offset) const;
    void drive(te::Vector2 direction, float thrust);
    float nextRandom();  ///< 0 to 1
    void press(te::Vector2 p);
    void move(te::Vector2 p);
    void release();
    /// A press at `p` and its release; the bot then sits out a frame.
    void tap(te::Vector2 p);
    bool tapButtonOf(te::GameObject* window);
    /// The scene's object of that name, searched for once: the windows the bot watches every frame
    /// are built with the scene, and a search of the whole scene each frame would cost more than
    /// the rest of the bot.
    te::GameObject* named(const char* name);

    Board m_board, m_nextBoard;  // the second one is read into, then swapped, keeping both storages
    Plan m_plan;
    Pass m_pass;
    float m_nextPassAt = 0;
    std::vector<PassHit> m_passHits;
    /// Points bucketed by cell of a grid over the field: counting the cubes in a band visits only
    /// the cells the band's box covers.
    struct Buckets {
        te::Vector2 origin{0, 0};
        float size = 1;
        int width = 0, height = 0;
        std::vector<int> start;           ///< offsets into points, one a cell and one more
        std::vector<te::Vector3> points;  ///< grouped by cell
        std::vector<int> cellOf;          ///< scratch of build
        void build(const std::vector<te::Vector3>& from, te::Vector2 lo, te::Vector2 hi, float cell);
        /// Calls f for every point whose cell meets the box lo-hi (and maybe a few more).
        template <class F>
        void forEachNear(te::Vector2 lo, te::Vector2 hi, F&& f) const;
    };
    /// The search for a push of a cube into a hole: cubes nearest the scooper first, each against
    /// every open hole, then the pushes by way of a solid cell. One frame does at most
    /// m_searchBudget sweep steps; a longer search goes on over the next frames with the snapshot
    /// of its first. It picks what a search of every pair in board order picks (the first of equal
    /// costs), of that snapshot.
    struct Search {
        bool active = false;
        int level = 0, holes = 0;  ///< the board it was started on
        struct Candidate {
            te::Ref<te::GameObject> cube;
            te::Vector2 at{0, 0};
            float bound = 0;  ///< no push of this cube costs less
            int rank = 0;     ///< its place among the candidates in board order
        };
        std::vector<Candidate> candidates;
        std::vector<int> ranked;  ///< indices into candidates, lowest bound first
        te::Vector2 scooper{0, 0};
        size_t next = 0;  ///< the candidate and the hole the search goes on with
        size_t hole = 0;
        /// No straight push found: the search goes on with pushes by way of a solid cell, `next`
        /// counting the cubes of m_candidates, `hole` the cells of the board.
        bool viaSolid = false;
        float best = 0;
        int bestRank = 0, bestHole = 0, chosen = -1;  ///< chosen: index into candidates
        te::Vector2 goal{0, 0};
        // Many sweeps of one cube end in the same hole: the cost of the start of a push there,
        // per hole (NaN: the scooper cannot get behind the cube for it), for the cube `memoFor`.
        std::vector<int> holeAt;  ///< per cell of the board, its index in m_holes, or -1
        std::vector<float> memo;
        std::vector<int> memoStamp;
        int memoFor = 0;
    };
    Search m_search;
    Buckets m_othersGrid, m_piledGrid;
    std::vector<uint16_t> m_clear, m_clearOpen;  // per cell of m_board, see measureClearance
    /// Sweep steps (and the like) of the search one frame may take: about 0.3 ms here.
    long m_searchBudget = 16000;
    // Buffers of the planning, kept between frames so that they keep their storage.
    std::vector<te::GameObject*> m_cubes;
    std::vector<te::Vector2> m_holes;
    std::vector<te::Vector3> m_piled;
    std::vector<int> m_candidates, m_toWall;
    bool m_down = false;
    te::Vector2 m_pointer{0, 0};
    float m_nextTap = 0;
    int m_lastPainted = -1;
    int m_presses = 0;
    int m_releaseFrames = 0;
    // Per cube, by its object's serial (never reused): cubes given up on, until this game time, and
    // pushes given up on since it last moved far.
    struct Skip {
        float until = 0;
        te::Vector2 at{0, 0};  ///< where it lay: once it has moved far (sent back by a wall), it counts again
    };
    std::unordered_map<uint64_t, Skip> m_skipUntil;
    struct Failures {
        int count = 0;
        te::Vector2 at{0, 0};  ///< where the last one was: once the cube has moved far, they are forgotten
    };
    std::unordered_map<uint64_t, Failures> m_failures;
    float m_halfWidth = 1.6f, m_halfDepth = 0.3f;
    float m_faceHalf = 1.25f;  // how far off the face's middle a pushed cube may sit
    float m_movingSince = 0, m_backOffUntil = 0, m_nextPlanAt = 0;
    te::Vector2 m_backOffDir{0, -1};
    te::Vector2 m_stuckPos{0, 0};  // where the scooper last got to, and when
    float m_stuckSince = 0;
    float m_shovingSince = 0;  // since when the scooper has been shoving its cube off the plan
    uint32_t m_random = 2463534242u;
    float m_lastSnap = -1;  // game time of the last turn on the spot
    float m_lastFillAt = 0, m_shakeUntil = 0;
    float m_nextAdTap = 0;      // real time
    float m_nextWindowTap = 0;  // real time
    float m_nextPopupTap = 0;   // real time
    struct Named {
        const char* name;
        te::Ref<te::GameObject> object;
    };
    std::vector<Named> m_named;  // looked up once each; null when the scene has none
};

}  // namespace tessera
