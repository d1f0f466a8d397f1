// PhysicsWorld: the collider calls and the step. The Bullet world and the records of its objects are
// in detail/PhysicsWorldImpl; broadphase, trigger tracking, dormant volumes and static merging each in
// a file of their own under detail/ and geometry/.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace te {

using detail::fromBt;
using detail::toBt;

// ---- the step ----

void PhysicsWorld::Impl::syncIn(float dt) {
    ++stepIndex;
    if (dt != dampingDt) {
        dampingDt = dt;
        checkAll = true;
        for (PhysicsBody* b : bodies) applyRigidProps(*b);
    }
    // Dormant volumes that moved join Bullet together, so that the broadphase places them as one
    // batch (a wave over a board moves a whole diagonal at once).
    for (PhysicsBody* b : moved) wake(*b);
    // Index loop: rebuilding nothing here adds to the list, but keep it safe if that changes.
    for (size_t i = 0; i < moved.size(); ++i) {
        moved[i]->queued = false;
        moved[i]->movedAt = stepIndex;
        transformMoved(*moved[i]);
    }
    moved.clear();
    for (PhysicsBody* b : pendingMoves) {
        Rigidbody* rb = b->rigidbody;
        wake(*b);
        if (!rb || !b->body) continue;
        btTransform t = b->body->getWorldTransform();
        if (rb->m_hasMoveRotation) t.setRotation(toBt(rb->m_moveRotation));
        const Vector3 offset = b->collider->localCenter() * b->scale;
        const Quaternion r = fromBt(t.getRotation());
        const Vector3 origin =
            rb->m_hasMovePosition ? rb->m_movePosition : fromBt(t.getOrigin()) - r * offset;
        t.setOrigin(toBt(origin + r * offset));
        b->body->setWorldTransform(t);
        b->movedAt = stepIndex;
        if (b->kind == PhysicsBody::Kind::Dynamic) b->body->setInterpolationWorldTransform(t);
        if (b->kind == PhysicsBody::Kind::Kinematic) kinematicWrites.push_back(b);
        b->body->activate(true);
        world.updateSingleAabb(b->body);
        noteChanged(*b);
        rb->m_hasMovePosition = rb->m_hasMoveRotation = false;
    }
    pendingMoves.clear();
    if (staticsDirty) rebuildStatics();
    wakeNear();
}

void PhysicsWorld::Impl::syncOut() {
    // Only awake bodies moved; the next step's look for dormant volumes starts from them too.
    for (btRigidBody* body : world.awake()) writeBack(*static_cast<PhysicsBody*>(body->getUserPointer()));
    changed.insert(changed.end(), world.awake().begin(), world.awake().end());
    for (PhysicsBody* b : kinematicWrites)
        if (b->body) writeBack(*b);
    kinematicWrites.clear();
    writing = nullptr;
}

bool PhysicsWorld::Impl::inWorld(const Collider& c) {
    return c.m_body != nullptr;
}

void PhysicsWorld::Impl::writeBack(PhysicsBody& b) {
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion r = fromBt(t.getRotation());
    writing = b.transform;
    b.transform->setPositionAndRotation(fromBt(t.getOrigin()) - r * (b.collider->localCenter() * b.scale), r);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene) : m(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still registered (a world dropped before its scene's objects) forget it.
    for (PhysicsBody* b : m->bodies) {
        if (b->collider) b->collider->m_body = nullptr;
        if (b->rigidbody) b->rigidbody->m_body = nullptr;
    }
    m.reset();
}

void PhysicsWorld::onFixedStep(float dt) {
    if (dt <= 0) return;
    m->syncIn(dt);
    m->flushDying();
    m->world.stepSimulation(dt, 0);
    m->syncOut();
    m->enters.find(m->triggerPairs, *m->broadphase.getOverlappingPairCache(), m->stepIndex);
    m->enters.deliver(&Impl::inWorld);
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return m->settings;
}

void PhysicsWorld::setSettings(const PhysicsSettings& s) {
    const bool mergeChanged = s.mergeStaticBoxes != m->settings.mergeStaticBoxes;
    m->apply(s);
    for (PhysicsBody* b : m->bodies) m->applyRigidProps(*b);
    if (!mergeChanged) return;
    if (s.mergeStaticBoxes)
        for (PhysicsBody* b : m->bodies)
            if (!b->merged && m->poolable(*b)) {
                m->destroyBullet(*b);
                b->merged = true;
            }
    m->staticsDirty = true;
}

size_t PhysicsWorld::bulletObjectCount() const {
    m->flushDying();
    return static_cast<size_t>(m->world.getNumCollisionObjects());
}
size_t PhysicsWorld::mergedColliderCount() const {
    if (m->staticsDirty) m->rebuildStatics();
    return m->mergedCount;
}
size_t PhysicsWorld::mergedRectangleCount() const {
    if (m->staticsDirty) m->rebuildStatics();
    return m->rects.size();
}
size_t PhysicsWorld::overlapCount() const {
    return m->enters.count();
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.m_body) return;
    auto* b = new PhysicsBody;
    b->collider = &c;
    b->transform = &c.transform();
    b->serial = c.serial();
    b->trigger = c.isTrigger();
    Rigidbody* rb = c.getComponent<Rigidbody>();
    if (rb && rb->isDestroying()) rb = nullptr;
    if (rb) {
        b->rigidbody = rb;
        rb->m_body = b;
        b->kind = rb->m_isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    } else {
        const Transform* p = b->transform->parent();
        Rigidbody* owner = p ? p->gameObject().getComponentInParent<Rigidbody>() : nullptr;
        b->kind = owner && !owner->isDestroying() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Static;
    }
    b->index = static_cast<uint32_t>(m->bodies.size());
    m->bodies.push_back(b);
    b->transform->setWatcher(m.get());
    c.m_body = b;
    if (m->poolable(*b)) {
        b->merged = true;
        m->staticsDirty = true;
        return;
    }
    if (m->doze(*b)) return;
    m->createBullet(*b);
}

void PhysicsWorld::removeCollider(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b) return;
    if (b->rigidbody) {
        Rigidbody& rb = *b->rigidbody;
        if (b->body && b->kind == PhysicsBody::Kind::Dynamic) {
            rb.m_velocity = fromBt(b->body->getLinearVelocity());
            rb.m_angularVelocity = fromBt(b->body->getAngularVelocity());
        }
        rb.m_body = nullptr;
    }
    if (b->merged) m->staticsDirty = true;
    if (b->dormant) m->dormant.remove(*b);
    m->destroyBullet(*b);
    std::erase(m->pendingMoves, b);
    if (b->queued) std::erase(m->moved, b);
    std::erase(m->kinematicWrites, b);
    m->enters.forget(*b);
    const uint32_t i = b->index;
    const uint32_t last = static_cast<uint32_t>(m->bodies.size() - 1);
    m->bodies[i] = m->bodies[last];
    m->bodies[i]->index = i;
    m->bodies.pop_back();
    c.m_body = nullptr;
    // The transform stays watched while another collider of its object is in the world. When the
    // object itself is being freed, all of its colliders go in this same pass.
    bool watched = false;
    if (!(c.isDestroying() && c.gameObject().isDestroying()))
        for (const auto& comp : c.gameObject().components())
            if (auto* other = detail::componentCast<Collider>(comp.get()); other && other->m_body)
                watched = true;
    if (!watched) b->transform->setWatcher(nullptr);
    delete b;
}

void PhysicsWorld::refreshCollider(Collider& c) {
    if (!c.m_body) return;
    removeCollider(c);
    if (c.isActiveAndEnabled() && !c.isDestroying()) addCollider(c);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b || b->dormant) return;  // a dormant volume reads its material when it wakes
    if (b->merged) {
        m->staticsDirty = true;
        return;
    }
    b->body->setFriction(c.friction());
    b->body->setRestitution(c.bounciness());
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b) return;
    if (b->merged) {
        m->staticsDirty = true;
        return;
    }
    m->wake(*b);
    m->resize(*b);
    m->transformMoved(*b);
}

void PhysicsWorld::colliderTriggerChanged(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b) return;
    if (b->kind == PhysicsBody::Kind::Static) {  // may join or leave the merged rectangles
        refreshCollider(c);
        return;
    }
    m->wake(*b);
    // Out of the broadphase and back, so that its pairs are judged again as trigger or solid pairs.
    b->trigger = c.isTrigger();
    m->world.removeRigidBody(b->body);
    int flags = b->body->getCollisionFlags();
    flags = b->trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                       : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->body->setCollisionFlags(flags);
    m->world.addRigidBody(b->body);
    if (b->kind == PhysicsBody::Kind::Dynamic && b->rigidbody && !b->rigidbody->m_useGravity)
        b->body->setGravity(btVector3(0, 0, 0));
    b->body->activate(true);
    m->noteChanged(*b);
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
    PhysicsBody* b = rb.m_body;
    const auto kind = rb.m_isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    if (b && b->dormant && kind != b->kind) m->wake(*b);  // a kinematic body's other settings wait
    if (!b || !b->body) return;
    if (kind != b->kind) {
        b->kind = kind;
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        m->applyKind(*b);
        return;
    }
    if (kind == PhysicsBody::Kind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b->shape->calculateLocalInertia(rb.m_mass, inertia);
        detail::RestingBody::of(*b->body).setMass(rb.m_mass, inertia);
        b->body->updateInertiaTensor();
        m->applyRigidProps(*b);
    }
}

void PhysicsWorld::wake(PhysicsBody& b) {
    m->wake(b);
}

void PhysicsWorld::queueMove(Rigidbody& rb) {
    if (rb.m_body &&
        std::find(m->pendingMoves.begin(), m->pendingMoves.end(), rb.m_body) == m->pendingMoves.end())
        m->pendingMoves.push_back(rb.m_body);
}

}  // namespace te
