#pragma once
// Bullet's discrete world with batched removal. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/detail/RestingRegions.h"

namespace te::detail {

/// Bullet takes a body out of its list of moving bodies by a linear search, so a board of thousands of
/// bodies going at once would cost bodies × bodies. This world removes a batch in one pass over that
/// list, leaving it in exactly the order one-by-one removals would.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Removes every body of gone, as removeRigidBody on each in turn would.
    void removeRigidBodies(const std::vector<btRigidBody*>& gone);

    /// Bullet's pass over its moving bodies at the end of a step, there to hand the awake ones to
    /// their motion states (this world gives no body one): it lists them instead, so that the engine
    /// looks at the bodies that moved without walking every body again.
    void synchronizeMotionStates() override;
    /// The dynamic bodies awake at the end of the last step, in Bullet's order.
    const std::vector<btRigidBody*>& awake() const { return m_awake; }

protected:
    /// Bullet damps and predicts every body, asleep or not; a sleeping body with no velocity is
    /// predicted where it stands, without the quaternion round trip.
    void predictUnconstraintMotion(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    std::vector<btRigidBody*> m_awake;
    RestingRegions m_regions;
};

}  // namespace te::detail
