/*
 * Steps Bullet's world with resting bodies held still: those frozen while islands are built stay
 * massless through the solve and get their mass back right after it. Bodies can also be removed in
 * batches.
 */
#include "engine/physics/detail/DynamicsWorld.h"

#include <unordered_map>

namespace te::detail {

void DynamicsWorld::removeRigidBodies(const std::vector<btRigidBody*>& gone) {
    std::unordered_map<const btRigidBody*, int> at;
    at.reserve(static_cast<size_t>(m_nonStaticRigidBodies.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) at.emplace(m_nonStaticRigidBodies[i], i);
    for (btRigidBody* b : gone) {
        // As btAlignedObjectArray::remove: the last body takes the place of the one that goes.
        if (auto it = at.find(b); it != at.end()) {
            const int i = it->second, last = m_nonStaticRigidBodies.size() - 1;
            btRigidBody* moved = m_nonStaticRigidBodies[last];
            m_nonStaticRigidBodies.swap(i, last);
            m_nonStaticRigidBodies.pop_back();
            // Written before the erase, so a body that is itself last leaves no entry. With A, B,
            // C, D, removing A puts D at 0, where a later removal of D finds it.
            at[moved] = i;
            at.erase(b);
        }
        // Called on the base class to skip the discrete world's override, which would search the
        // list again.
        btCollisionWorld::removeCollisionObject(b);
    }
}

void DynamicsWorld::synchronizeMotionStates() {
    m_awake.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isKinematicObject()) m_awake.push_back(body);
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    const btVector3 zero(0, 0, 0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // A sleeping body that was given a velocity fails this test and is predicted normally.
        if (body->getActivationState() == ISLAND_SLEEPING && body->getLinearVelocity() == zero &&
            body->getAngularVelocity() == zero) {
            body->setInterpolationWorldTransform(body->getWorldTransform());
            continue;
        }
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    // unite() declines, before tagging anything, when the world has constraints.
    if (!m_regions.unite(*this, *m_islandManager)) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    // Must follow the solve: thaw() reads the impulses it left in the contacts.
    m_regions.thaw(*m_dispatcher1, m_gravity, info.m_timeStep);
}

}  // namespace te::detail
