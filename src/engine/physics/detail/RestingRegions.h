#pragma once
// Which bodies of a large touching group the world simulates. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace te::detail {

class RestingBody;

/// Bullet keeps a whole touching group (an island) awake while any body of it moves, so a heap of
/// thousands that the scooper keeps nudging at one side is simulated whole. This pass simulates only
/// the bodies near motion: those that move (or were pushed last step) and the bodies touching them. A
/// body further away that has rested as long as Bullet asks of a sleeper sleeps on its own; the resting
/// bodies at the edge of the simulated part are solid ground for one solve (frozen), and one pushed
/// clearly harder than it was when it last held still wakes for the next step. A touch thus spreads
/// through a resting heap contact by contact, step by step, instead of waking all of it at once.
class RestingRegions {
public:
    /// Contacts from a moving body that stay simulated (two is a little closer to Bullet's answers in
    /// deep heaps and half again as costly on them).
    static constexpr int kReach = 1;
    /// Below this speed (units/s, angular speed counted at half a unit) a resting body counts as still.
    static constexpr btScalar kStill = 0.1f;
    /// A frozen body pushed sideways or up by more than this share of its weight per step wakes.
    static constexpr btScalar kPush = 0.3f;
    /// ... on top of this many times the strongest push it bore while last simulated at rest.
    static constexpr btScalar kBeyondBorne = 1.5f;
    /// A pushed body counts as moving the next step; for this many steps after a push it goes on
    /// counting so while faster than kCreep (units/s), so that a slow push goes on through the next
    /// contacts instead of meeting resting bodies as a wall again after each step.
    static constexpr uint8_t kPushedSteps = 25;
    static constexpr btScalar kCreep = 0.03f;

    /// Replaces Bullet's island unions for the step: tags every moving body, unites the simulated
    /// part, freezes its edge. False when the world has constraints (Bullet's own pass then runs).
    bool unite(btDiscreteDynamicsWorld& world, btSimulationIslandManager& islands);
    /// After the solve: wakes frozen bodies pushed by the simulated part and gives them back their mass.
    void thaw(btDispatcher& dispatcher, const btVector3& gravity, btScalar dt);

private:
    // Hops of every body from the moving ones in m_queue, through the pairs that merge islands.
    void reachFromMoving(btDiscreteDynamicsWorld& world);

    std::vector<btCollisionObject*> m_nodes;  // by island tag
    std::vector<int8_t> m_hops;               // contacts from the nearest moving body; -1 unreached
    std::vector<uint32_t> m_start, m_edges, m_fill, m_queue;
    std::vector<std::pair<uint32_t, uint32_t>> m_pairs;
    std::vector<RestingBody*> m_frozen;
    size_t m_resting = 0;  // simulated bodies that do not move
};

}  // namespace te::detail
