/*
 * Registers a collider with the scene's PhysicsWorld while it is enabled and passes on property
 * changes. The world sets m_body on registration and clears it on removal; while it is null,
 * setters only store the value, which the world reads later.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace te {

namespace {
PhysicsWorld* worldOf(const Component& c) {
    return c.scene().findSystem<PhysicsWorld>();
}
}  // namespace

Collider::~Collider() = default;

void Collider::OnEnable() {
    scene().system<PhysicsWorld>().addCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = worldOf(*this)) w->removeCollider(*this);
}

void Collider::setIsTrigger(bool on) {
    if (m_isTrigger == on) return;
    m_isTrigger = on;
    // The new flag must be stored first, because the world reads it back through isTrigger().
    if (m_body) worldOf(*this)->colliderTriggerChanged(*this);
}

void Collider::setFriction(float f) {
    m_friction = f < 0 ? 0 : f;
    if (m_body) worldOf(*this)->colliderMaterialChanged(*this);
}

void Collider::setBounciness(float b) {
    m_bounciness = b < 0 ? 0 : (b > 1 ? 1 : b);
    if (m_body) worldOf(*this)->colliderMaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = getComponent<Rigidbody>();
    // A Rigidbody being destroyed counts as absent, as in addCollider.
    return rb && !rb->isDestroying() ? rb : nullptr;
}

void Collider::shapeChanged() {
    if (m_body) worldOf(*this)->colliderShapeChanged(*this);
}

}  // namespace te
