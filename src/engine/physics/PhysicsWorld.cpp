// The Bullet side of the physics module.
//
// Index:
//   helpers          conversions, box shapes, drag
//   Impl             the Bullet world and our records of its objects
//   near callback    trigger pairs found while Bullet tests contacts
//   records          add / remove / refresh colliders, kinds and properties
//   static merging   rectangles of static cells
//   the step         transforms in, Bullet step, transforms out, trigger enters
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace te {

// ---- helpers ----

namespace {

btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

constexpr float kMinHalfExtent = 1e-4f;  // a box scaled to nothing still needs a valid shape
constexpr float kDefaultMargin = 0.04f;  // Bullet's own, kept for boxes large enough

btBoxShape* makeBox(Vector3 half) {
    half = glm::max(glm::abs(half), Vector3(kMinHalfExtent));
    auto* s = new btBoxShape(toBt(half));
    // Bullet keeps the margin inside the box; a margin above the half extent would turn it inside out.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    s->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
    return s;
}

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

struct TriggerDispatcher : btCollisionDispatcher {
    explicit TriggerDispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
    void* impl = nullptr;
};

// A world box of one pooled static cell, and the rectangles drawn from them.
struct Box {
    float minX, maxX, minY, maxY, minZ, maxZ;
    float friction, restitution;
};

}  // namespace

// ---- Impl ----

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        dispatcher.impl = this;
        world.setForceUpdateAllAabbs(false);  // we refresh the bounds of whatever we move
        apply(settings);
    }
    ~Impl() {
        clearRectangles();
        for (PhysicsBody* b : bodies) destroyBullet(*b);
    }

    void apply(const PhysicsSettings& s) {
        settings = s;
        world.setGravity(toBt(s.gravity));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = std::max(1, s.solverIterations);
        info.m_erp = s.erp;
        info.m_erp2 = s.splitImpulseErp;
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = s.splitImpulseThreshold;
    }

    Scene& scene;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<PhysicsBody*> bodies;  // every record; PhysicsBody::index is its place here
    std::vector<Transform*> watched;   // bodies[i]'s transform, kept apart so the poll is one load each
    std::vector<uint32_t> versions;    // bodies[i]'s synchronised transform version
    std::vector<PhysicsBody*> pendingMoves;
    std::vector<PhysicsBody*> kinematicWrites;
    std::vector<PhysicsBody*> rects;  // merged rectangles: records with no collider
    size_t mergedCount = 0;
    bool staticsDirty = false;
    float dampingDt = -1;

    struct Touch {
        PhysicsBody* a;
        PhysicsBody* b;
        bool tested;  // false: neither side awake, Bullet kept the pair as it was
    };
    struct Overlap {
        uint64_t lo, hi;
        Collider* a;
        Collider* b;
        bool operator<(const Overlap& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Overlap& o) const { return lo == o.lo && hi == o.hi; }
    };
    std::vector<Touch> touches;
    std::vector<Overlap> overlaps;  // alive after the last step, sorted
    std::vector<Overlap> next;
    std::vector<Overlap> entered;
    btManifoldArray manifolds;

    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    // records
    btTransform bodyPose(const PhysicsBody& b) const;
    void createBullet(PhysicsBody& b);
    void destroyBullet(PhysicsBody& b);
    void applyKind(PhysicsBody& b);
    void applyRigidProps(PhysicsBody& b);
    void resize(PhysicsBody& b);
    void transformMoved(PhysicsBody& b);
    bool poolable(const PhysicsBody& b) const;
    // merging
    void clearRectangles();
    void rebuildStatics();
    // step
    void syncIn(float dt);
    void syncOut();
    void findEnters();
    void deliverEnters();
};

// ---- near callback ----

void PhysicsWorld::Impl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                      const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    auto& impl = *static_cast<Impl*>(static_cast<TriggerDispatcher&>(d).impl);
    auto* pa = static_cast<PhysicsBody*>(a->getUserPointer());
    auto* pb = static_cast<PhysicsBody*>(b->getUserPointer());
    if (!d.needsCollision(a, b)) {
        // Both asleep: nothing moved, so whatever overlapped still does.
        impl.touches.push_back({pa, pb, false});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (!pair.m_algorithm) return;
    impl.manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(impl.manifolds);
    for (int m = 0; m < impl.manifolds.size(); ++m) {
        const btPersistentManifold* pm = impl.manifolds[m];
        for (int i = 0; i < pm->getNumContacts(); ++i)
            if (pm->getContactPoint(i).getDistance() <= 0) {
                impl.touches.push_back({pa, pb, true});
                return;
            }
    }
}

// ---- records ----

btTransform PhysicsWorld::Impl::bodyPose(const PhysicsBody& b) const {
    const Quaternion r = b.transform->rotation();
    const Vector3 offset = b.collider ? b.collider->localCenter() * b.scale : Vector3(0);
    return btTransform(toBt(r), toBt(b.transform->position() + r * offset));
}

void PhysicsWorld::Impl::createBullet(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    b.shape = makeBox(b.collider->localHalfExtents() * b.scale);
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b.shape, btVector3(0, 0, 0));
    ci.m_friction = b.collider->friction();
    ci.m_restitution = b.collider->bounciness();
    b.body = new btRigidBody(ci);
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
        if (Rigidbody* owner = b.transform->gameObject().getComponentInParent<Rigidbody>())
            if (owner->m_body && owner->m_body->body) b.body->setIgnoreCollisionCheck(owner->m_body->body, true);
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
            body.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            break;
        case PhysicsBody::Kind::Kinematic:
            body.setMassProps(0, btVector3(0, 0, 0));
            // Not static: Bullet then derives the velocity it pushes with from each move.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            break;
        case PhysicsBody::Kind::Dynamic: {
            btVector3 inertia(0, 0, 0);
            const float mass = b.rigidbody->m_mass;
            b.shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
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
}

void PhysicsWorld::Impl::destroyBullet(PhysicsBody& b) {
    if (b.body) {
        if (b.body->isInWorld()) world.removeRigidBody(b.body);
        delete b.body;
        b.body = nullptr;
    }
    delete b.shape;
    b.shape = nullptr;
}

void PhysicsWorld::Impl::resize(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    btBoxShape* old = b.shape;
    b.shape = makeBox(b.collider->localHalfExtents() * b.scale);
    b.body->setCollisionShape(b.shape);
    delete old;
    if (b.kind == PhysicsBody::Kind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(b.rigidbody->m_mass, inertia);
        b.body->setMassProps(b.rigidbody->m_mass, inertia);
        b.body->updateInertiaTensor();
    }
    // Cached contacts were made for the old shape.
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                          &dispatcher);
}

void PhysicsWorld::Impl::transformMoved(PhysicsBody& b) {
    if (b.merged) {
        staticsDirty = true;
        return;
    }
    if (!b.body) return;
    if (b.transform->lossyScale() != b.scale) resize(b);
    const btTransform pose = bodyPose(b);
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its last pose as the start of the sweep, so Bullet sees how fast it moves.
    if (b.kind != PhysicsBody::Kind::Kinematic) b.body->setInterpolationWorldTransform(pose);
    if (b.kind != PhysicsBody::Kind::Static) b.body->activate(true);
    world.updateSingleAabb(b.body);
}

bool PhysicsWorld::Impl::poolable(const PhysicsBody& b) const {
    return settings.mergeStaticBoxes && b.kind == PhysicsBody::Kind::Static && !b.trigger &&
           axisAligned(b.transform->rotation());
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
        const Vector3 c = b->transform->position() + b->transform->rotation() * (b->collider->localCenter() * b->scale);
        boxes.push_back({c.x - worldHalf.x, c.x + worldHalf.x, c.y - worldHalf.y, c.y + worldHalf.y,
                         c.z - worldHalf.z, c.z + worldHalf.z, b->collider->friction(), b->collider->bounciness()});
    }
    // Rows: boxes of one height band and material, ordered along z then x.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (a.minY != b.minY) return a.minY < b.minY;
        if (a.maxY != b.maxY) return a.maxY < b.maxY;
        if (a.friction != b.friction) return a.friction < b.friction;
        if (a.restitution != b.restitution) return a.restitution < b.restitution;
        if (a.minZ != b.minZ) return a.minZ < b.minZ;
        if (a.maxZ != b.maxZ) return a.maxZ < b.maxZ;
        return a.minX < b.minX;
    });
    auto sameBand = [](const Box& a, const Box& b) {
        return a.minY == b.minY && a.maxY == b.maxY && a.friction == b.friction && a.restitution == b.restitution;
    };
    // Runs along x: neighbours that touch or overlap and share the z extent.
    std::vector<Box> runs;
    for (const Box& b : boxes) {
        if (!runs.empty()) {
            Box& r = runs.back();
            if (sameBand(r, b) && r.minZ == b.minZ && r.maxZ == b.maxZ && b.minX <= r.maxX + 1e-4f &&
                b.minX >= r.minX) {
                r.maxX = std::max(r.maxX, b.maxX);
                continue;
            }
        }
        runs.push_back(b);
    }
    // Columns: a run extends the rectangle above which it has the same x extent and touches.
    std::vector<Box> out;
    std::map<std::tuple<float, float, float, float, float, float>, size_t> open;  // band + x extent
    for (const Box& r : runs) {
        const auto key = std::make_tuple(r.minY, r.maxY, r.friction, r.restitution, r.minX, r.maxX);
        auto it = open.find(key);
        if (it != open.end()) {
            Box& o = out[it->second];
            if (r.minZ <= o.maxZ + 1e-4f && r.minZ >= o.minZ) {
                o.maxZ = std::max(o.maxZ, r.maxZ);
                continue;
            }
        }
        open[key] = out.size();
        out.push_back(r);
    }
    for (const Box& r : out) {
        auto* rec = new PhysicsBody;
        const Vector3 half((r.maxX - r.minX) * 0.5f, (r.maxY - r.minY) * 0.5f, (r.maxZ - r.minZ) * 0.5f);
        rec->shape = makeBox(half);
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, rec->shape, btVector3(0, 0, 0));
        ci.m_friction = r.friction;
        ci.m_restitution = r.restitution;
        rec->body = new btRigidBody(ci);
        rec->body->setUserPointer(rec);
        rec->body->setWorldTransform(btTransform(
            btQuaternion::getIdentity(),
            btVector3((r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f, (r.minZ + r.maxZ) * 0.5f)));
        world.addRigidBody(rec->body);
        rects.push_back(rec);
    }
}

// ---- the step ----

void PhysicsWorld::Impl::syncIn(float dt) {
    if (dt != dampingDt) {
        dampingDt = dt;
        for (PhysicsBody* b : bodies) applyRigidProps(*b);
    }
    const size_t n = watched.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = watched[i]->version();
        if (v == versions[i]) continue;
        versions[i] = v;
        transformMoved(*bodies[i]);
    }
    for (PhysicsBody* b : pendingMoves) {
        Rigidbody* rb = b->rigidbody;
        if (!rb || !b->body) continue;
        btTransform t = b->body->getWorldTransform();
        if (rb->m_hasMoveRotation) t.setRotation(toBt(rb->m_moveRotation));
        const Vector3 offset = b->collider->localCenter() * b->scale;
        const Quaternion r = fromBt(t.getRotation());
        const Vector3 origin = rb->m_hasMovePosition ? rb->m_movePosition : fromBt(t.getOrigin()) - r * offset;
        t.setOrigin(toBt(origin + r * offset));
        b->body->setWorldTransform(t);
        if (b->kind == PhysicsBody::Kind::Dynamic) b->body->setInterpolationWorldTransform(t);
        if (b->kind == PhysicsBody::Kind::Kinematic) kinematicWrites.push_back(b);
        b->body->activate(true);
        world.updateSingleAabb(b->body);
        rb->m_hasMovePosition = rb->m_hasMoveRotation = false;
    }
    pendingMoves.clear();
    if (staticsDirty) rebuildStatics();
}

void PhysicsWorld::Impl::syncOut() {
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* body = moving[i];
        if (!body->isActive() || body->isKinematicObject()) continue;
        auto* b = static_cast<PhysicsBody*>(body->getUserPointer());
        const btTransform& t = body->getWorldTransform();
        const Quaternion r = fromBt(t.getRotation());
        b->transform->setPositionAndRotation(fromBt(t.getOrigin()) - r * (b->collider->localCenter() * b->scale), r);
        versions[b->index] = b->transform->version();
    }
    for (PhysicsBody* b : kinematicWrites) {
        if (!b->body) continue;
        const btTransform& t = b->body->getWorldTransform();
        const Quaternion r = fromBt(t.getRotation());
        b->transform->setPositionAndRotation(fromBt(t.getOrigin()) - r * (b->collider->localCenter() * b->scale), r);
        versions[b->index] = b->transform->version();
    }
    kinematicWrites.clear();
}

void PhysicsWorld::Impl::findEnters() {
    next.clear();
    entered.clear();
    for (const Touch& t : touches) {
        Collider* a = t.a->collider;
        Collider* b = t.b->collider;
        if (!a || !b) continue;  // merged static rectangles stand for no single collider
        Overlap o = t.a->serial < t.b->serial ? Overlap{t.a->serial, t.b->serial, a, b}
                                              : Overlap{t.b->serial, t.a->serial, b, a};
        if (t.tested || std::binary_search(overlaps.begin(), overlaps.end(), o)) next.push_back(o);
    }
    touches.clear();
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    std::set_difference(next.begin(), next.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entered));
    overlaps.swap(next);
}

namespace {

void notify(GameObject& go, Collider& other) {
    // Indexing, not iterators: a handler may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
        if (!go.activeInHierarchy()) return;
        Component* c = go.components()[i].get();
        if (!c->isDestroying()) c->OnTriggerEnter(other);
    }
}

}  // namespace

void PhysicsWorld::Impl::deliverEnters() {
    for (const Overlap& o : entered) {
        // An earlier handler of this step may have disabled either side or made it solid.
        if (!o.a->m_body || !o.b->m_body) continue;
        if (!o.a->isTrigger() && !o.b->isTrigger()) continue;
        Collider& volume = o.a->isTrigger() ? *o.a : *o.b;
        Collider& entering = &volume == o.a ? *o.b : *o.a;
        notify(volume.gameObject(), entering);
        notify(entering.gameObject(), volume);
    }
    entered.clear();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene) : m(std::make_unique<Impl>(scene)) {
    m->dispatcher.setNearCallback(&Impl::nearCallback);
}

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
    m->world.stepSimulation(dt, 0);
    m->syncOut();
    m->findEnters();
    m->deliverEnters();
}

const PhysicsSettings& PhysicsWorld::settings() const { return m->settings; }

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
size_t PhysicsWorld::overlapCount() const { return m->overlaps.size(); }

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
    m->watched.push_back(b->transform);
    m->versions.push_back(b->transform->version());
    c.m_body = b;
    if (m->poolable(*b)) {
        b->merged = true;
        m->staticsDirty = true;
        return;
    }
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
    m->destroyBullet(*b);
    std::erase(m->pendingMoves, b);
    std::erase(m->kinematicWrites, b);
    std::erase_if(m->touches, [&](const Impl::Touch& t) { return t.a == b || t.b == b; });
    std::erase_if(m->overlaps, [&](const Impl::Overlap& o) { return o.lo == b->serial || o.hi == b->serial; });
    const uint32_t i = b->index;
    const uint32_t last = static_cast<uint32_t>(m->bodies.size() - 1);
    m->bodies[i] = m->bodies[last];
    m->watched[i] = m->watched[last];
    m->versions[i] = m->versions[last];
    m->bodies[i]->index = i;
    m->bodies.pop_back();
    m->watched.pop_back();
    m->versions.pop_back();
    delete b;
    c.m_body = nullptr;
}

void PhysicsWorld::refreshCollider(Collider& c) {
    if (!c.m_body) return;
    removeCollider(c);
    if (c.isActiveAndEnabled() && !c.isDestroying()) addCollider(c);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b) return;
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
    b->trigger = c.isTrigger();
    int flags = b->body->getCollisionFlags();
    flags = b->trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                       : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->body->setCollisionFlags(flags);
    b->body->activate(true);
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
    PhysicsBody* b = rb.m_body;
    if (!b || !b->body) return;
    const auto kind = rb.m_isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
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
        b->body->setMassProps(rb.m_mass, inertia);
        b->body->updateInertiaTensor();
        m->applyRigidProps(*b);
    }
}

void PhysicsWorld::queueMove(Rigidbody& rb) {
    if (rb.m_body && std::find(m->pendingMoves.begin(), m->pendingMoves.end(), rb.m_body) == m->pendingMoves.end())
        m->pendingMoves.push_back(rb.m_body);
}

}  // namespace te
