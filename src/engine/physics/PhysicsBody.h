#pragma once
// The physics module's record of one collider in the Bullet world. Only the module's .cpp files look
// inside; Bullet types are forward-declared so that no Bullet header reaches the game.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Types.h"

class btRigidBody;
class btCollisionShape;

namespace te {

class Collider;
class Rigidbody;
class Transform;

/// One collision object (internal to the physics module).
struct PhysicsBody {
    enum class Kind : uint8_t { Static, Kinematic, Dynamic };

#if TE_POOL_OBJECTS
    // One per collider: made and freed with the scene's objects, from the same pool.
    static void* operator new(std::size_t size) {
        return SmallObjectPool::shared().allocate(size);
    }
    static void operator delete(void* p, std::size_t size) noexcept {
        SmallObjectPool::shared().deallocate(p, size);
    }
#endif

    Collider* collider = nullptr;    ///< null for a merged rectangle of static cells
    Rigidbody* rigidbody = nullptr;  ///< the body's own Rigidbody; null for static colliders
    Transform* transform = nullptr;
    btRigidBody* body = nullptr;        ///< null while the collider is pooled into a merged rectangle
    btCollisionShape* shape = nullptr;  ///< a box, or a compound of boxes
    uint64_t serial = 0;                ///< the collider's serial: the deterministic order of contacts
    uint32_t version = 0;               ///< transform version last synchronised with Bullet
    uint32_t index = 0;                 ///< position in the world's list
    uint64_t movedAt = 0;               ///< the step in which its transform was last carried into Bullet
    Vector3 scale{1, 1, 1};             ///< lossy scale the shape was built for
    Kind kind = Kind::Static;
    bool trigger = false;
    bool merged = false;  ///< a static cell drawn into a merged rectangle; has no Bullet object
    bool queued = false;  ///< in the world's list of moved transforms
    /// A still kinematic trigger with no Bullet object yet: one is made once a dynamic body comes
    /// near it or anything about it changes.
    bool dormant = false;
    uint32_t dormantSlot = 0;  ///< its place in the world's list of dormant volumes
};

}  // namespace te
