#pragma once
// Bullet's discrete world with batched removal. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace te::detail {

/// Bullet takes a body out of its list of moving bodies by a linear search, so a board of thousands of
/// bodies going at once would cost bodies × bodies. This world removes a batch in one pass over that
/// list, leaving it in exactly the order one-by-one removals would.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Removes every body of gone, as removeRigidBody on each in turn would.
    void removeRigidBodies(const std::vector<btRigidBody*>& gone);
};

}  // namespace te::detail
