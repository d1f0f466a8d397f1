#include "engine/physics/detail/RestingRegions.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/detail/RestingBody.h"

namespace te::detail {

namespace {

bool faster(const btRigidBody& rb, btScalar speed) {
    const btScalar s2 = speed * speed;
    return rb.getLinearVelocity().length2() > s2 || rb.getAngularVelocity().length2() * 0.25f > s2;
}

// Calls f(islandTagA, islandTagB) for every overlapping pair whose bodies may share an island.
template <typename F>
void forEachMergingPair(btDiscreteDynamicsWorld& world, F&& f) {
    btOverlappingPairCache* cache = world.getPairCache();
    const int numPairs = cache->getNumOverlappingPairs();
    btBroadphasePair* pairs = numPairs ? cache->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < numPairs; ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands())
            f(a->getIslandTag(), b->getIslandTag());
    }
}

bool moving(const btCollisionObject& o) {
    if (!o.isActive()) return false;
    const int state = o.getActivationState();
    if (state != WANTS_DEACTIVATION) return true;  // moved lately, or never sleeps
    const auto* rb = btRigidBody::upcast(&o);
    if (!rb) return true;
    const RestingBody& r = RestingBody::of(*rb);
    if (r.pushed == RestingRegions::kPushedSteps) return true;  // pushed at the last step
    if (r.pushed > 0 && faster(*rb, RestingRegions::kCreep)) return true;
    return faster(*rb, RestingRegions::kStill);
}

}  // namespace

bool RestingRegions::unite(btDiscreteDynamicsWorld& world, btSimulationIslandManager& islands) {
    if (world.getNumConstraints() > 0) return false;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // Bullet's tagging: every body that is not static or kinematic is a node of the union.
    m_nodes.clear();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(static_cast<int>(m_nodes.size()));
            m_nodes.push_back(o);
        }
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    const auto n = static_cast<uint32_t>(m_nodes.size());
    islands.initUnionFind(static_cast<int>(n));

    m_hops.assign(n, -1);
    m_queue.clear();
    for (uint32_t i = 0; i < n; ++i)
        if (moving(*m_nodes[i])) {
            m_hops[i] = 0;
            m_queue.push_back(i);
        }
    if (m_queue.size() == n || m_queue.empty()) {
        // Everything moves, or nothing does: Bullet's own unions (every merging pair) give the same
        // islands as the pass below, which then has nothing to freeze.
        if (!m_queue.empty()) islands.findUnions(world.getDispatcher(), &world);
    } else {
        reachFromMoving(world);
        // The simulated part and its frozen edge are one island; bodies further out stand alone,
        // and Bullet lets each sleep once it rests.
        btUnionFind& uf = islands.getUnionFind();
        for (const auto& [a, b] : m_pairs) {
            const int ha = m_hops[a], hb = m_hops[b];
            if (ha >= 0 && hb >= 0 && ha <= kReach + 1 && hb <= kReach + 1 && (ha <= kReach || hb <= kReach))
                uf.unite(static_cast<int>(a), static_cast<int>(b));
        }
    }
    islands.storeIslandActivationState(&world);

    // The edge, and the ring beyond that its contacts reach, hold still for this solve.
    m_frozen.clear();
    m_resting = 0;
    for (uint32_t i = 0; i < n; ++i) {
        auto* rb = static_cast<RestingBody*>(btRigidBody::upcast(m_nodes[i]));
        if (!rb) continue;
        if (rb->pushed > 0) --rb->pushed;
        rb->hops = m_hops[i];
        if (m_hops[i] >= 0 && m_hops[i] <= kReach) {
            // What it bore at its last simulated step is what it holds while frozen next.
            if (m_hops[i] > 0) {
                rb->held = rb->bore;
                ++m_resting;
            }
            rb->bore = 0;
            continue;
        }
        if (m_hops[i] < 0 || rb->mass() <= 0) continue;
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->freeze();
        m_frozen.push_back(rb);
    }
    return true;
}

void RestingRegions::reachFromMoving(btDiscreteDynamicsWorld& world) {
    // The pairs that would merge islands, as an adjacency list.
    const auto n = static_cast<uint32_t>(m_nodes.size());
    m_pairs.clear();
    forEachMergingPair(world, [&](int a, int b) {
        m_pairs.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    });
    m_start.assign(n + 1, 0);
    for (const auto& [a, b] : m_pairs) {
        ++m_start[a + 1];
        ++m_start[b + 1];
    }
    for (uint32_t i = 0; i < n; ++i) m_start[i + 1] += m_start[i];
    m_edges.resize(m_start[n]);
    m_fill.assign(m_start.begin(), m_start.end() - 1);
    for (const auto& [a, b] : m_pairs) {
        m_edges[m_fill[a]++] = b;
        m_edges[m_fill[b]++] = a;
    }
    // Contacts from the nearest moving body (in m_queue), as far as the frozen edge and one ring
    // beyond it.
    for (size_t q = 0; q < m_queue.size(); ++q) {
        const uint32_t i = m_queue[q];
        if (m_hops[i] >= kReach + 2) continue;
        for (uint32_t e = m_start[i]; e < m_start[i + 1]; ++e)
            if (const uint32_t j = m_edges[e]; m_hops[j] < 0) {
                m_hops[j] = static_cast<int8_t>(m_hops[i] + 1);
                m_queue.push_back(j);
            }
    }
}

void RestingRegions::thaw(btDispatcher& dispatcher, const btVector3& gravity, btScalar dt) {
    if (m_frozen.empty() && m_resting == 0) return;
    // Each simulated body notes the strongest single push it bore while at rest (the load of the heap
    // around it). A frozen body leant on from above holds, as the ground would; one shoved sideways or
    // lifted clearly beyond what it bore when last simulated would have moved, and wakes.
    const btVector3 up = -gravity.normalized();
    const auto simulated = [](const RestingBody& r) {
        return !r.frozen() && !r.isStaticOrKinematicObject() && r.isActive() && r.hops >= 0 &&
               r.hops <= kReach;
    };
    const auto push = [&](const btVector3& impulse) {
        const btScalar lift = impulse.dot(up);
        const btScalar side = (impulse - up * lift).length();
        return std::max(side, lift);
    };
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        const int points = pm->getNumContacts();
        if (!points) continue;
        auto* b0 = btRigidBody::upcast(const_cast<btCollisionObject*>(pm->getBody0()));
        auto* b1 = btRigidBody::upcast(const_cast<btCollisionObject*>(pm->getBody1()));
        if (!b0 || !b1) continue;
        RestingBody& r0 = RestingBody::of(*b0);
        RestingBody& r1 = RestingBody::of(*b1);
        const bool s0 = simulated(r0), s1 = simulated(r1);
        if (!s0 && !s1) continue;  // only a simulated body's contact carries this solve's impulses
        btVector3 onA(0, 0, 0);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& cp = pm->getContactPoint(p);
            onA += cp.m_normalWorldOnB * cp.m_appliedImpulse +
                   cp.m_lateralFrictionDir1 * cp.m_appliedImpulseLateral1 +
                   cp.m_lateralFrictionDir2 * cp.m_appliedImpulseLateral2;
        }
        for (int k = 0; k < 2; ++k) {
            RestingBody& r = k == 0 ? r0 : r1;
            const bool self = k == 0 ? s0 : s1, other = k == 0 ? s1 : s0;
            const btScalar p = push(k == 0 ? onA : -onA);
            if (self) {
                if (r.hops > 0) r.bore = std::max(r.bore, p);
            } else if (r.frozen() && other &&
                       p > kPush * gravity.length() * dt * r.mass() + kBeyondBorne * r.held) {
                r.pushed = kPushedSteps;
            }
        }
    }
    for (RestingBody* rb : m_frozen) {
        rb->thaw();
        if (rb->pushed == kPushedSteps && rb->getActivationState() == ISLAND_SLEEPING)
            rb->setActivationState(WANTS_DEACTIVATION);
    }
    m_frozen.clear();
}

}  // namespace te::detail
