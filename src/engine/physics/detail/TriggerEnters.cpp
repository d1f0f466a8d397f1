#include "engine/physics/detail/TriggerEnters.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/detail/TriggerPairs.h"

namespace te::detail {

namespace {

void notify(GameObject& go, Collider& other) {
    // Indexing, not iterators: a handler may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
        if (!go.activeInHierarchy()) return;
        Component* c = go.components()[i].get();
        if (!c->isDestroying()) c->OnTriggerEnter(other);
    }
}

// True when the pair cannot have started touching: both sides still, or a sleeping body against a
// volume that did not move. A sleeping dynamic body enters nothing: a still heap fills no hole, even
// where a kinematic volume next to it is awake. (A volume that moves this step still sweeps over it.)
bool untested(const btCollisionObject& a, const PhysicsBody* pa, const btCollisionObject& b,
              const PhysicsBody* pb, uint64_t step) {
    auto still = [step](const PhysicsBody* p, const btCollisionObject& o) {
        return o.isStaticOrKinematicObject() && p->movedAt != step;
    };
    const bool asleepA = !a.isActive() && !a.isStaticOrKinematicObject();
    const bool asleepB = !b.isActive() && !b.isStaticOrKinematicObject();
    return (!a.isActive() && !b.isActive()) || (asleepA && still(pb, b)) || (asleepB && still(pa, a));
}

}  // namespace

void TriggerEnters::find(const TriggerPairs& pairs, btOverlappingPairCache& cache, uint64_t step) {
    dropGone();
    m_next.clear();
    m_entered.clear();
    for (const auto& kv : pairs.pairs()) {
        auto* a = static_cast<btCollisionObject*>(kv.second.first->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(kv.second.second->m_clientObject);
        auto* pa = static_cast<PhysicsBody*>(a->getUserPointer());
        auto* pb = static_cast<PhysicsBody*>(b->getUserPointer());
        // Whatever overlapped before such a pair still does.
        if (untested(*a, pa, *b, pb, step)) {
            m_touches.push_back({pa, pb, false});
            continue;
        }
        const btBroadphasePair* pair = cache.findPair(kv.second.first, kv.second.second);
        if (!pair || !pair->m_algorithm) continue;
        m_manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(m_manifolds);
        bool touching = false;
        for (int m = 0; m < m_manifolds.size() && !touching; ++m)
            for (int i = 0; i < m_manifolds[m]->getNumContacts() && !touching; ++i)
                touching = m_manifolds[m]->getContactPoint(i).getDistance() <= 0;
        if (touching) m_touches.push_back({pa, pb, true});
    }
    for (const Touch& t : m_touches) {
        Collider* a = t.a->collider;
        Collider* b = t.b->collider;
        if (!a || !b) continue;  // merged static rectangles stand for no single collider
        Overlap o = t.a->serial < t.b->serial ? Overlap{t.a->serial, t.b->serial, a, b}
                                              : Overlap{t.b->serial, t.a->serial, b, a};
        if (t.tested || std::binary_search(m_overlaps.begin(), m_overlaps.end(), o)) m_next.push_back(o);
    }
    m_touches.clear();
    std::sort(m_next.begin(), m_next.end());
    m_next.erase(std::unique(m_next.begin(), m_next.end()), m_next.end());
    std::set_difference(m_next.begin(), m_next.end(), m_overlaps.begin(), m_overlaps.end(),
                        std::back_inserter(m_entered));
    m_overlaps.swap(m_next);
}

void TriggerEnters::deliver(InWorld inWorld) {
    for (const Overlap& o : m_entered) {
        // An earlier handler of this step may have disabled either side or made it solid.
        if (!inWorld(*o.a) || !inWorld(*o.b)) continue;
        if (!o.a->isTrigger() && !o.b->isTrigger()) continue;
        Collider& volume = o.a->isTrigger() ? *o.a : *o.b;
        Collider& entering = &volume == o.a ? *o.b : *o.a;
        notify(volume.gameObject(), entering);
        notify(entering.gameObject(), volume);
    }
    m_entered.clear();
}

void TriggerEnters::forget(const PhysicsBody& b) {
    std::erase_if(m_touches, [&](const Touch& t) { return t.a == &b || t.b == &b; });
    if (!m_overlaps.empty()) m_goneSerials.push_back(b.serial);
}

size_t TriggerEnters::count() {
    dropGone();
    return m_overlaps.size();
}

void TriggerEnters::dropGone() {
    if (m_goneSerials.empty()) return;
    std::sort(m_goneSerials.begin(), m_goneSerials.end());
    auto gone = [this](uint64_t s) {
        return std::binary_search(m_goneSerials.begin(), m_goneSerials.end(), s);
    };
    std::erase_if(m_overlaps, [&](const Overlap& o) { return gone(o.lo) || gone(o.hi); });
    m_goneSerials.clear();
}

}  // namespace te::detail
