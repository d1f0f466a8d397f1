// The records of PhysicsWorld: Bullet objects made, changed and removed for the colliders, dormant
// volumes woken, static cells drawn into merged rectangles.
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/geometry/StaticBoxMerger.h"

namespace te {

using detail::fromBt;
using detail::toBt;

namespace {

// Bullet damps by (1 - d)^dt per step; drag here means the velocity shrinks by drag × dt per step.
float bulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// True when q maps the axes onto axes, so a box keeps an axis-aligned footprint.
bool axisAligned(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float a = std::fabs(m[c][r]);
            if (a > 1e-5f && a < 1.0f - 1e-5f) return false;
        }
    return true;
}

}  // namespace

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setForceUpdateAllAabbs(false);  // we refresh the bounds of whatever we move
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&triggerPairs);
    apply(settings);
}

PhysicsWorld::Impl::~Impl() {
    clearRectangles();
    for (PhysicsBody* b : bodies) {
        b->transform->setWatcher(nullptr);
        destroyBullet(*b);
        delete b;
    }
    flushDying();
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

void PhysicsWorld::Impl::transformChanged(Transform& t) {
    if (&t == writing) return;  // our own write-back
    for (const auto& c : t.gameObject().components())
        if (auto* col = detail::componentCast<Collider>(c.get()))
            if (PhysicsBody* b = col->m_body; b && !b->queued) {
                b->queued = true;
                moved.push_back(b);
            }
}

void PhysicsWorld::Impl::apply(const PhysicsSettings& s) {
    settings = s;
    world.setGravity(toBt(s.gravity));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, s.solverIterations);
    info.m_erp = s.erp;
    info.m_erp2 = s.splitImpulseErp;
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = s.splitImpulseThreshold;
}

// ---- records ----

btTransform PhysicsWorld::Impl::bodyPose(const PhysicsBody& b) const {
    const Quaternion r = b.transform->rotation();
    const Vector3 offset = b.collider ? b.collider->localCenter() * b.scale : Vector3(0);
    return btTransform(toBt(r), toBt(b.transform->position() + r * offset));
}

btCollisionShape* PhysicsWorld::Impl::shapeOf(const PhysicsBody& b) {
    auto* compound = detail::componentCast<CompoundCollider>(b.collider);
    if (!compound) return shapes.acquire(b.collider->localHalfExtents() * b.scale);
    // The body sits at the centre of the bounds (bodyPose), so the boxes are placed from there. A
    // turned box is stretched along its own axes by as much as the object's scale stretches them:
    // exact for boxes turned by quarter turns, close for slight turns.
    const Vector3 centre = compound->localCenter();
    std::vector<detail::ShapeCache::Part> parts;
    parts.reserve(compound->boxes().size());
    for (const CompoundCollider::Box& box : compound->boxes()) {
        const glm::mat3 m = glm::mat3_cast(box.rotation);
        detail::ShapeCache::Part p;
        p.half =
            box.size * 0.5f *
            Vector3(glm::length(b.scale * m[0]), glm::length(b.scale * m[1]), glm::length(b.scale * m[2]));
        p.center = (box.center - centre) * b.scale;
        p.rotation = box.rotation;
        parts.push_back(p);
    }
    return shapes.makeCompound(parts);
}

void PhysicsWorld::Impl::createBullet(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    b.shape = shapeOf(b);
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b.shape, btVector3(0, 0, 0));
    ci.m_friction = b.collider->friction();
    ci.m_restitution = b.collider->bounciness();
    b.body = pool.make(ci);
    b.body->setUserPointer(&b);
    const btTransform pose = bodyPose(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.trigger)
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    applyKind(b);
    if (b.kind == PhysicsBody::Kind::Dynamic && b.rigidbody) {
        Rigidbody& rb = *b.rigidbody;
        b.body->setLinearVelocity(toBt(rb.m_velocity));
        b.body->setAngularVelocity(toBt(rb.m_angularVelocity));
        if (rb.m_sleepRequested) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->setActivationState(ISLAND_SLEEPING);
            rb.m_sleepRequested = false;
        }
    }
    if (b.kind == PhysicsBody::Kind::Kinematic && !b.rigidbody) {
        // A collider below a Rigidbody follows its transform and must not push its own body.
        if (Rigidbody* owner = b.transform->gameObject().getComponentInParent<Rigidbody>()) {
            if (owner->m_body) wake(*owner->m_body);
            if (owner->m_body && owner->m_body->body)
                b.body->setIgnoreCollisionCheck(owner->m_body->body, true);
        }
    }
}

void PhysicsWorld::Impl::applyKind(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    const bool inWorld = body.isInWorld();
    if (inWorld) world.removeRigidBody(&body);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    switch (b.kind) {
        case PhysicsBody::Kind::Static:
            detail::RestingBody::of(body).setMass(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            break;
        case PhysicsBody::Kind::Kinematic:
            detail::RestingBody::of(body).setMass(0, btVector3(0, 0, 0));
            // Not static: Bullet then derives the velocity it pushes with from each move.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            break;
        case PhysicsBody::Kind::Dynamic: {
            btVector3 inertia(0, 0, 0);
            const float mass = b.rigidbody->m_mass;
            b.shape->calculateLocalInertia(mass, inertia);
            detail::RestingBody::of(body).setMass(mass, inertia);
            break;
        }
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (b.kind == PhysicsBody::Kind::Dynamic) applyRigidProps(b);
    world.addRigidBody(&body);
    if (b.kind == PhysicsBody::Kind::Dynamic && b.rigidbody && !b.rigidbody->m_useGravity)
        body.setGravity(btVector3(0, 0, 0));
    if (b.kind != PhysicsBody::Kind::Static) body.activate(true);
    noteChanged(b);
}

void PhysicsWorld::Impl::applyRigidProps(PhysicsBody& b) {
    if (!b.body || !b.rigidbody || b.kind != PhysicsBody::Kind::Dynamic) return;
    const Rigidbody& rb = *b.rigidbody;
    const float dt = dampingDt > 0 ? dampingDt : scene.clock().fixedDeltaTime;
    b.body->setDamping(bulletDamping(rb.m_drag, dt), bulletDamping(rb.m_angularDrag, dt));
    const auto c = static_cast<uint8_t>(rb.m_constraints);
    b.body->setLinearFactor(btVector3(c & 1 ? 0.f : 1.f, c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f));
    b.body->setAngularFactor(btVector3(c & 8 ? 0.f : 1.f, c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f));
    b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
    b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    int flags = b.body->getFlags();
    if (rb.m_useGravity) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        b.body->setFlags(flags);
        b.body->setGravity(world.getGravity());
    } else {
        b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    noteChanged(b);
}

void PhysicsWorld::Impl::destroyBullet(PhysicsBody& b) {
    if (b.body && b.body->isInWorld()) {
        // Out of every contact now; Bullet lets go of it before the next step (see flushDying).
        btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        b.body->setUserPointer(nullptr);
        dying.push_back({b.body, b.shape});
    } else {
        if (b.body) {
            std::erase(changed, b.body);
            pool.release(b.body);
        }
        shapes.release(b.shape);
    }
    b.body = nullptr;
    b.shape = nullptr;
}

void PhysicsWorld::Impl::flushDying() {
    if (dying.empty()) return;
    // Bullet drops one body by walking every pair; a board going at once would cost bodies × pairs.
    // One walk first removes the pairs of every dying body, so the removals after it find few.
    if (dying.size() >= 16) {
        struct Dead : btOverlapCallback {
            static bool dead(const btBroadphaseProxy* p) {
                return p->m_collisionFilterGroup == 0 && p->m_collisionFilterMask == 0;
            }
            bool processOverlap(btBroadphasePair& p) override {
                return dead(p.m_pProxy0) || dead(p.m_pProxy1);
            }
        } dead;
        broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&dead, &dispatcher);
        std::vector<btRigidBody*> gone;
        gone.reserve(dying.size());
        for (const Dying& d : dying) gone.push_back(d.body);
        world.removeRigidBodies(gone);
    } else {
        for (const Dying& d : dying) world.removeRigidBody(d.body);
    }
    if (!changed.empty()) {
        std::vector<const btRigidBody*> gone;
        gone.reserve(dying.size());
        for (const Dying& d : dying) gone.push_back(d.body);
        std::sort(gone.begin(), gone.end());
        std::erase_if(changed,
                      [&](const btRigidBody* b) { return std::binary_search(gone.begin(), gone.end(), b); });
    }
    for (const Dying& d : dying) {
        pool.release(d.body);
        shapes.release(d.shape);
    }
    dying.clear();
}

void PhysicsWorld::Impl::resize(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    btCollisionShape* old = b.shape;
    b.shape = shapeOf(b);
    b.body->setCollisionShape(b.shape);
    // Box pairs read the shape afresh each step; a compound's pairs keep algorithms per box, made
    // for the old shape: drop them before it goes, and the next step finds new ones.
    if ((old->isCompound() || b.shape->isCompound()) && b.body->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
    shapes.release(old);
    if (b.kind == PhysicsBody::Kind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(b.rigidbody->m_mass, inertia);
        detail::RestingBody::of(*b.body).setMass(b.rigidbody->m_mass, inertia);
        b.body->updateInertiaTensor();
    }
}

void PhysicsWorld::Impl::transformMoved(PhysicsBody& b) {
    if (b.merged) {
        staticsDirty = true;
        return;
    }
    wake(b);
    if (!b.body) return;
    if (b.transform->lossyScale() != b.scale) resize(b);
    const btTransform pose = bodyPose(b);
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its last pose as the start of the sweep, so Bullet sees how fast it moves.
    if (b.kind != PhysicsBody::Kind::Kinematic) b.body->setInterpolationWorldTransform(pose);
    if (b.kind != PhysicsBody::Kind::Static) b.body->activate(true);
    world.updateSingleAabb(b.body);
    noteChanged(b);
}

bool PhysicsWorld::Impl::poolable(const PhysicsBody& b) const {
    // Only plain boxes merge into rectangles.
    const bool box = !b.collider || !detail::componentCast<CompoundCollider>(b.collider);
    return box && settings.mergeStaticBoxes && b.kind == PhysicsBody::Kind::Static && !b.trigger &&
           axisAligned(b.transform->rotation());
}

// ---- dormant volumes ----

bool PhysicsWorld::Impl::doze(PhysicsBody& b) {
    // Only dynamic bodies pair with a kinematic volume, so one that never moves needs Bullet only near
    // them. A collider below another object's Rigidbody keeps its ties to that body: not dormant.
    if (b.kind != PhysicsBody::Kind::Kinematic || !b.trigger || !b.rigidbody) return false;
    // Its box is measured at the next step, when the board's transforms have settled.
    dormant.add(b);
    return true;
}

void PhysicsWorld::Impl::wake(PhysicsBody& b) {
    if (!b.dormant) return;
    dormant.remove(b);
    createBullet(b);
}

void PhysicsWorld::Impl::wakeNear() {
    bool all = checkAll;
    checkAll = false;
    if (!dormant.empty() && dormant.dirty()) {
        // One whose box cannot be measured gets its Bullet object, which copes as it always has.
        std::vector<PhysicsBody*> unmeasured;
        dormant.rebuild(unmeasured);
        for (PhysicsBody* b : unmeasured) createBullet(*b);
        all = true;  // new volumes: every body may be near one
    }
    if (dormant.empty()) {
        changed.clear();
        return;
    }
    waking.clear();
    if (all) {
        const auto& moving = world.getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i) collectNear(*moving[i]);
    } else {
        // Sorted only to look at each body once; the volumes found are put in order below.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        for (const btRigidBody* body : changed) collectNear(*body);
    }
    changed.clear();
    if (waking.empty()) return;
    // In the order they were made, as they would have entered Bullet.
    std::sort(waking.begin(), waking.end());
    waking.erase(std::unique(waking.begin(), waking.end()), waking.end());
    std::vector<PhysicsBody*> bs;
    bs.reserve(waking.size());
    for (uint32_t k : waking) bs.push_back(&dormant.at(k));
    for (PhysicsBody* b : bs) wake(*b);
}

void PhysicsWorld::Impl::collectNear(const btRigidBody& body) {
    // Bullet pairs boxes once their bounds, widened by its contact threshold, meet; a volume is made a
    // good way before that, so that it is in the world, paired, the step its box is first touched.
    constexpr float kNear = 0.5f;
    if (body.isStaticOrKinematicObject()) return;
    btVector3 mn, mx;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), mn, mx);
    const btScalar reach = kNear + body.getLinearVelocity().length() * 2 * dampingDt;
    const btVector3 pad(reach, reach, reach);
    dormant.collect(mn - pad, mx + pad, waking);
}

// ---- static merging ----

void PhysicsWorld::Impl::clearRectangles() {
    for (PhysicsBody* r : rects) {
        destroyBullet(*r);
        delete r;
    }
    rects.clear();
}

void PhysicsWorld::Impl::rebuildStatics() {
    using Box = detail::StaticBoxMerger::Box;
    staticsDirty = false;
    clearRectangles();
    // Pooled cells that stopped qualifying (turned, or merging switched off) get a body of their own.
    std::vector<Box> boxes;
    mergedCount = 0;
    for (PhysicsBody* b : bodies) {
        if (!b->merged) continue;
        if (!poolable(*b)) {
            b->merged = false;
            createBullet(*b);
            continue;
        }
        ++mergedCount;
        b->scale = b->transform->lossyScale();
        const Vector3 half = glm::abs(b->collider->localHalfExtents() * b->scale);
        const glm::mat3 m = glm::mat3_cast(b->transform->rotation());
        const Vector3 worldHalf = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
        const Vector3 c =
            b->transform->position() + b->transform->rotation() * (b->collider->localCenter() * b->scale);
        boxes.push_back({c.x - worldHalf.x, c.x + worldHalf.x, c.y - worldHalf.y, c.y + worldHalf.y,
                         c.z - worldHalf.z, c.z + worldHalf.z, b->collider->friction(),
                         b->collider->bounciness()});
    }
    for (const Box& r : detail::StaticBoxMerger::merge(std::move(boxes))) {
        auto* rec = new PhysicsBody;
        const Vector3 half((r.maxX - r.minX) * 0.5f, (r.maxY - r.minY) * 0.5f, (r.maxZ - r.minZ) * 0.5f);
        rec->shape = shapes.acquire(half);
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, rec->shape, btVector3(0, 0, 0));
        ci.m_friction = r.friction;
        ci.m_restitution = r.restitution;
        rec->body = pool.make(ci);
        rec->body->setUserPointer(rec);
        rec->body->setWorldTransform(btTransform(
            btQuaternion::getIdentity(),
            btVector3((r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f, (r.minZ + r.maxZ) * 0.5f)));
        world.addRigidBody(rec->body);
        rects.push_back(rec);
    }
}

}  // namespace te
