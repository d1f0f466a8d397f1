#pragma once
// The Bullet side of PhysicsWorld: the Bullet world and the records of its objects. Private to the
// physics module (it brings in Bullet's headers); the step and the collider calls are in
// PhysicsWorld.cpp.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BatchedBroadphase.h"
#include "engine/physics/detail/BodyPool.h"
#include "engine/physics/detail/DormantVolumes.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/ShapeCache.h"
#include "engine/physics/detail/TriggerEnters.h"
#include "engine/physics/detail/TriggerPairs.h"

namespace te {

struct PhysicsWorld::Impl : TransformWatcher {
    explicit Impl(Scene& s);
    ~Impl() override;

    void transformChanged(Transform& t) override;
    void apply(const PhysicsSettings& s);

    uint64_t stepIndex = 0;  // fixed steps taken; marks what moved in the current one
    Scene& scene;
    PhysicsSettings settings;
    detail::ShapeCache shapes;  // outlives the world and the bodies below, which point at its shapes
    detail::BodyPool pool;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    detail::BatchedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world;

    detail::TriggerPairs triggerPairs;
    detail::TriggerEnters enters;
    detail::DormantVolumes dormant;

    std::vector<PhysicsBody*> bodies;  // every record; PhysicsBody::index is its place here
    std::vector<PhysicsBody*> moved;   // transforms changed since the last step
    Transform* writing = nullptr;      // the transform syncOut is writing
    std::vector<PhysicsBody*> pendingMoves;
    std::vector<PhysicsBody*> kinematicWrites;
    std::vector<PhysicsBody*> rects;  // merged rectangles: records with no collider
    struct Dying {
        btRigidBody* body;
        btCollisionShape* shape;
    };
    std::vector<Dying> dying;  // out of every contact, still to be taken out of Bullet
    size_t mergedCount = 0;
    bool staticsDirty = false;
    float dampingDt = -1;
    std::vector<uint32_t> waking;
    // Dynamic bodies that may have come near a dormant volume since the last look: those awake after
    // the last step and those moved, pushed or made since. A body asleep since its last look, where
    // nothing moved it, has the box it had then and wakes nothing more: the volumes near it woke.
    std::vector<btRigidBody*> changed;
    bool checkAll = false;  // every body instead (the reach changed)

    // records
    btTransform bodyPose(const PhysicsBody& b) const;
    void createBullet(PhysicsBody& b);
    void destroyBullet(PhysicsBody& b);
    void flushDying();
    void applyKind(PhysicsBody& b);
    void applyRigidProps(PhysicsBody& b);
    void resize(PhysicsBody& b);
    /// The collider's shape at the record's scale, counted in the cache.
    btCollisionShape* shapeOf(const PhysicsBody& b);
    void transformMoved(PhysicsBody& b);
    bool poolable(const PhysicsBody& b) const;
    /// Notes a dynamic body whose pose or velocity may have changed since the last step.
    void noteChanged(const PhysicsBody& b) {
        if (b.body && b.kind == PhysicsBody::Kind::Dynamic) changed.push_back(b.body);
    }
    // dormant volumes
    bool doze(PhysicsBody& b);  // makes b dormant if it may be
    void wake(PhysicsBody& b);
    void wakeNear();
    void collectNear(const btRigidBody& body);
    // merging
    void clearRectangles();
    void rebuildStatics();
    // the step (PhysicsWorld.cpp)
    void syncIn(float dt);
    void syncOut();
    void writeBack(PhysicsBody& b);
    static bool inWorld(const Collider& c);
};

}  // namespace te
