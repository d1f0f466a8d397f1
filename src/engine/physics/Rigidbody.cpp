/*
 * Keeps a body's settings and velocities in the component and mirrors them to Bullet while a
 * record in m_body exists. Setters of mass, drag, gravity, kinematic state and constraints store
 * the value, then have the world apply it through rigidbodyChanged. Velocity changes and forces go
 * straight to a dynamic Bullet body, or into the stored fields when there is none. MovePosition
 * and MoveRotation only record a target and queue it, and the readers return that target while it
 * is pending.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace te {

using detail::fromBt;
using detail::toBt;

namespace {

// The Bullet body when the physics moves this Rigidbody itself (not while it is kinematic).
btRigidBody* dynamicBody(PhysicsBody* b) {
    // Null for a missing record, a record without a Bullet object, or another kind; callers then
    // fall back to the stored fields.
    return b && b->body && b->kind == PhysicsBody::Kind::Dynamic ? b->body : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() = default;

// The pushes and wakes below tell the world (noteChanged): a body changed between steps may come
// near a dormant volume before it next moves, and the world looks at it at its next step.

// The readers and movers below work on the Bullet object, which a dormant volume is given first.
PhysicsBody* Rigidbody::liveBody() const {
    // Without a world nothing is woken, so the record returned may still lack a Bullet object;
    // callers test both pointers.
    if (m_body && m_body->dormant)
        if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->wake(*m_body);
    return m_body;
}

void Rigidbody::Awake() {
    // A collider enabled before this component arrived is static so far: make it this body's shape.
    if (m_body) return;
    for (Collider* c : gameObject().getComponents<Collider>())
        if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->refreshCollider(*c);
}

void Rigidbody::OnDestroy() {
    if (!m_body) return;
    Collider* c = m_body->collider;
    // Adding the collider again lets the world choose its kind anew, now that this component is
    // going.
    if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->refreshCollider(*c);
}

void Rigidbody::setMass(float kg) {
    // Written as a negation so that NaN is rejected too; AddForce divides by this mass.
    if (!(kg > 0)) return;
    m_mass = kg;
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

void Rigidbody::setDrag(float d) {
    m_drag = d < 0 ? 0 : d;
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

void Rigidbody::setAngularDrag(float d) {
    m_angularDrag = d < 0 ? 0 : d;
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    if (m_useGravity == on) return;
    m_useGravity = on;
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
    if (m_isKinematic == on) return;
    m_isKinematic = on;
    // Cleared before the world hears of the switch, so no older stored velocity can carry over
    // into the new kind.
    m_velocity = m_angularVelocity = Vector3(0);
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    if (m_body) scene().system<PhysicsWorld>().rigidbodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    liveBody();
    if (m_body && m_body->body) return fromBt(m_body->body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (m_isKinematic) return;
    if (btRigidBody* b = dynamicBody(m_body)) {
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());  // frozen axes stay still
        b->activate(true);
        if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->m->noteChanged(*m_body);
    } else {
        m_velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    liveBody();
    if (m_body && m_body->body) return fromBt(m_body->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (m_isKinematic) return;
    if (btRigidBody* b = dynamicBody(m_body)) {
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        b->activate(true);
        if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) world->m->noteChanged(*m_body);
    } else {
        m_angularVelocity = w;
    }
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (m_isKinematic) return;
    btRigidBody* b = dynamicBody(m_body);
    if (!b) {
        // Out of the world: only the immediate kinds have an effect to keep.
        if (mode == ForceMode::VelocityChange) m_velocity += f;
        // An impulse of 6 at mass 2 adds 3 units/s. Force and Acceleration need a step to act
        // over, so here they are dropped.
        if (mode == ForceMode::Impulse) m_velocity += f / m_mass;
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(toBt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 units/s² at mass 2 goes in as a force of 6.
            b->applyCentralForce(toBt(f * m_mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(toBt(f));
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself for forces and impulses, but not here. With
            // factor (1, 0, 1), a change of (2, 5, 0) adds (2, 0, 0).
            b->setLinearVelocity(b->getLinearVelocity() + toBt(f) * b->getLinearFactor());
            break;
    }
    // Bullet does not move a sleeping body, so a push without this would have no effect until
    // something else woke it.
    b->activate(true);
    if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->m->noteChanged(*m_body);
}

Vector3 Rigidbody::position() const {
    liveBody();
    if (m_hasMovePosition) return m_movePosition;
    if (!m_body || !m_body->body) return transform().position();
    const btTransform& t = m_body->body->getWorldTransform();
    const Quaternion r = fromBt(t.getRotation());
    // The Bullet body sits at the collider's centre, so the scaled, turned offset is taken off.
    // Unrotated at (5, 1, 0), with local centre (0, 0.5, 0) and scale 2, the object's origin is
    // (5, 0, 0).
    return fromBt(t.getOrigin()) - r * (m_body->collider->localCenter() * m_body->scale);
}

Quaternion Rigidbody::rotation() const {
    liveBody();
    if (m_hasMoveRotation) return m_moveRotation;
    if (!m_body || !m_body->body) return transform().rotation();
    return fromBt(m_body->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(const Vector3& p) {
    liveBody();
    // With no Bullet object there is no step to wait for, so the transform moves at once and
    // nothing is queued.
    if (!m_body || !m_body->body) {
        transform().setPosition(p);
        return;
    }
    // A second call before the step replaces the target.
    m_movePosition = p;
    m_hasMovePosition = true;
    scene().system<PhysicsWorld>().queueMove(*this);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    liveBody();
    if (!m_body || !m_body->body) {
        transform().setRotation(q);
        return;
    }
    m_moveRotation = glm::normalize(q);
    m_hasMoveRotation = true;
    scene().system<PhysicsWorld>().queueMove(*this);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = dynamicBody(m_body)) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    } else {
        m_velocity = m_angularVelocity = Vector3(0);
        m_sleepRequested = true;
    }
}

void Rigidbody::WakeUp() {
    liveBody();
    // Cleared before the early return, so a Sleep requested outside the world is cancelled as
    // well.
    m_sleepRequested = false;
    if (!m_body || !m_body->body) return;
    m_body->body->activate(true);
    if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->m->noteChanged(*m_body);
}

bool Rigidbody::IsSleeping() const {
    liveBody();
    if (m_body && m_body->body) return m_body->body->getActivationState() == ISLAND_SLEEPING;
    return m_sleepRequested;
}

}  // namespace te
