#pragma once
// Trigger overlaps from one step to the next, and the OnTriggerEnter calls of new ones. Private to the
// physics module.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace te {
class Collider;
struct PhysicsBody;
}  // namespace te

namespace te::detail {

class TriggerPairs;

/// Keeps the trigger overlaps alive after each step, sorted by the colliders' serials (the
/// deterministic order of contacts), and calls OnTriggerEnter on both objects of each new one.
class TriggerEnters {
public:
    /// True while the collider is in the world; handlers of a step may take colliders out.
    using InWorld = bool (*)(const Collider&);

    /// The overlaps after a step from the trigger pairs Bullet keeps; those not alive after the last
    /// step wait for deliver(). step is the index of this step (see PhysicsBody::movedAt).
    void find(const TriggerPairs& pairs, btOverlappingPairCache& cache, uint64_t step);
    /// OnTriggerEnter on the volume's object, then on the entering one's, for each new overlap.
    void deliver(InWorld inWorld);
    /// Forgets a record leaving the world: its overlaps go before overlaps are next read.
    void forget(const PhysicsBody& b);
    /// Overlaps alive after the last step.
    size_t count();

private:
    struct Touch {
        PhysicsBody* a;
        PhysicsBody* b;
        bool tested;  // false: neither side awake, Bullet kept the pair as it was
    };
    struct Overlap {
        uint64_t lo, hi;
        Collider* a;
        Collider* b;
        bool operator<(const Overlap& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Overlap& o) const { return lo == o.lo && hi == o.hi; }
    };

    void dropGone();

    std::vector<Touch> m_touches;
    std::vector<Overlap> m_overlaps;  // alive after the last step, sorted
    // Serials of colliders gone since: their overlaps are dropped in one pass before overlaps is read,
    // not one pass per collider (a board going at once would cost colliders × overlaps).
    std::vector<uint64_t> m_goneSerials;
    std::vector<Overlap> m_next;
    std::vector<Overlap> m_entered;
    btManifoldArray m_manifolds;
};

}  // namespace te::detail
