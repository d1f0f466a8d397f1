// The Bullet side of the physics module.
//
// Index:
//   helpers          conversions, box shapes, drag
//   Impl             the Bullet world and our records of its objects
//   trigger pairs    broadphase pairs with a trigger on one side, kept as Bullet makes and drops them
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
#include <unordered_map>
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

btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion fromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

constexpr float kMinHalfExtent = 1e-4f;  // a box scaled to nothing still needs a valid shape
constexpr float kDefaultMargin = 0.04f;  // Bullet's own, kept for boxes large enough

// Boxes of equal size share one shape, as a hand-built Bullet world would: less memory to walk
// through in the narrow phase.
class ShapeCache {
public:
    btBoxShape* acquire(Vector3 half) {
        half = glm::max(glm::abs(half), Vector3(kMinHalfExtent));
        Entry& e = m_entries[{half.x, half.y, half.z}];
        if (!e.shape) {
            e.shape = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; a margin above the half extent would turn it inside
            // out.
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            e.shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
            e.key = {half.x, half.y, half.z};
            e.shape->setUserPointer(&e);
        }
        ++e.refs;
        return e.shape.get();
    }
    void release(btBoxShape* s) {
        if (!s) return;
        auto* e = static_cast<Entry*>(s->getUserPointer());
        if (--e->refs == 0) m_entries.erase(e->key);
    }

private:
    using Key = std::tuple<float, float, float>;
    struct Entry {
        std::unique_ptr<btBoxShape> shape;
        int refs = 0;
        Key key;
    };
    std::map<Key, Entry> m_entries;  // nodes stay put, so shapes can point at their entry
};

// btRigidBody storage in chunks: Bullet walks every body each step, and bodies allocated between
// the scene's own objects would be scattered across memory.
class BodyPool {
public:
    btRigidBody* make(const btRigidBody::btRigidBodyConstructionInfo& ci) {
        if (m_free.empty()) {
            m_chunks.push_back(std::make_unique<Slot[]>(kChunk));
            for (size_t i = kChunk; i-- > 0;) m_free.push_back(&m_chunks.back()[i]);
        }
        Slot* slot = m_free.back();
        m_free.pop_back();
        return new (slot->bytes) btRigidBody(ci);
    }
    void release(btRigidBody* b) {
        b->~btRigidBody();
        m_free.push_back(reinterpret_cast<Slot*>(b));
    }

private:
    static constexpr size_t kChunk = 256;
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::vector<Slot*> m_free;
};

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

bool isTrigger(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getCollisionFlags() &
           btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

uint64_t pairKey(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const auto x = static_cast<uint32_t>(a->m_uniqueId), y = static_cast<uint32_t>(b->m_uniqueId);
    return x < y ? (uint64_t{x} << 32) | y : (uint64_t{y} << 32) | x;
}

// Told by the pair cache whenever a broadphase pair appears or goes: only the pairs with a trigger
// are kept, so a step looks at those alone and costs nothing for resting heaps. A collider switching
// between trigger and solid leaves and re-enters the broadphase, so its pairs are judged again.
struct TriggerPairs : btOverlappingPairCallback {
    std::unordered_map<uint64_t, std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> pairs;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        if (isTrigger(a) || isTrigger(b)) pairs.emplace(pairKey(a, b), std::make_pair(a, b));
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override {
        if (isTrigger(a) || isTrigger(b)) pairs.erase(pairKey(a, b));
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher*) override {
        std::erase_if(pairs, [&](const auto& kv) { return kv.second.first == p || kv.second.second == p; });
    }
};

// Bullet takes a body out of its list of moving bodies by a linear search, so a board of thousands
// of bodies going at once would cost bodies × bodies. This world removes a batch in one pass over
// that list, leaving it in exactly the order one-by-one removals would.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void removeRigidBodies(const std::vector<btRigidBody*>& gone) {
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
                at[moved] = i;
                at.erase(b);
            }
            btCollisionWorld::removeCollisionObject(b);
        }
    }
};

// Bullet's tree broadphase puts each proxy into its tree by proximity the moment it is made; a
// board's cells, made row by row, grow that tree into a chain as deep as the board is large, and each
// later insert, move or removal walks the chain (bodies × bodies for a board). This broadphase
// places the proxies made since its last use in one go, in an order spread over the batch, and moves
// a large batch of resting proxies to the fixed tree the same way. Pairs are found as Bullet finds
// them: each new proxy against every proxy made before it.
class BatchedBroadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                   void* userPtr, int group, int mask, btDispatcher* /*d*/) override {
        auto* proxy =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
        proxy->stage = m_stageCurrent;
        proxy->m_uniqueId = ++m_gid;
        proxy->leaf = nullptr;
        link(proxy, m_stageRoots[m_stageCurrent]);
        m_unplaced.push_back(proxy);
        return proxy;
    }
    void destroyProxy(btBroadphaseProxy* p, btDispatcher* d) override {
        place();
        btDbvtBroadphase::destroyProxy(p, d);
    }
    void setAabb(btBroadphaseProxy* p, const btVector3& mn, const btVector3& mx, btDispatcher* d) override {
        place();
        btDbvtBroadphase::setAabb(p, mn, mx, d);
    }
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb, const btVector3& mn,
                 const btVector3& mx) override {
        place();
        btDbvtBroadphase::rayTest(from, to, cb, mn, mx);
    }
    void aabbTest(const btVector3& mn, const btVector3& mx, btBroadphaseAabbCallback& cb) override {
        place();
        btDbvtBroadphase::aabbTest(mn, mx, cb);
    }
    void calculateOverlappingPairs(btDispatcher* d) override {
        place();
        settleInBulk();
        btDbvtBroadphase::calculateOverlappingPairs(d);
    }
    void getBroadphaseAabb(btVector3& mn, btVector3& mx) const override {
        const_cast<BatchedBroadphase*>(this)->place();
        btDbvtBroadphase::getBroadphaseAabb(mn, mx);
    }
    void resetPool(btDispatcher* d) override {
        place();
        btDbvtBroadphase::resetPool(d);
    }

    /// Puts every proxy made since the last call into the dynamic tree and finds its pairs.
    void place() {
        if (m_unplaced.empty()) return;
        forSpread(m_unplaced.size(), [&](size_t i) {
            btDbvtProxy* p = m_unplaced[i];
            p->leaf = m_sets[DYNAMIC_SET].insert(firstLeafOf(*p), p);
        });
        if (!m_deferedcollide) {
            Earlier collider(*this);
            for (btDbvtProxy* p : m_unplaced) {
                collider.proxy = p;
                const btDbvtVolume box = firstLeafOf(*p);
                m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, box, collider);
                m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, box, collider);
            }
        }
        m_unplaced.clear();
    }

private:
    // Pairs of a new proxy with the proxies made before it (lower ids); later ones find it themselves.
    struct Earlier : btDbvt::ICollide {
        explicit Earlier(BatchedBroadphase& b) : bp(b) {}
        void Process(const btDbvtNode* n) override {
            auto* other = static_cast<btDbvtProxy*>(n->data);
            if (other->m_uniqueId >= proxy->m_uniqueId) return;
            ++bp.m_newpairs;
            // The cache's own filter test, made here: neighbouring volumes of a board never pair.
            if (!bp.m_paircache->needsBroadphaseCollision(other, proxy)) return;
            bp.m_paircache->addOverlappingPair(other, proxy);
        }
        BatchedBroadphase& bp;
        btDbvtProxy* proxy = nullptr;
    };

    static btDbvtVolume volumeOf(const btDbvtProxy& p) {
        return btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
    }
    // An awake kinematic body has its box widened by the contact threshold at the world's first
    // update, which Bullet answers by growing the leaf by its margin and searching its pairs again:
    // a board of volumes would search them all twice. Such a leaf is made that size at once.
    btDbvtVolume firstLeafOf(const btDbvtProxy& p) const {
        const auto* o = static_cast<const btCollisionObject*>(p.m_clientObject);
        if (m_prediction != 0 || !o || !o->isKinematicObject() || !o->isActive()) return volumeOf(p);
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        btDbvtVolume v = btDbvtVolume::FromMM(p.m_aabbMin - pad, p.m_aabbMax + pad);
        v.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        return v;
    }
    static void link(btDbvtProxy* item, btDbvtProxy*& list) {
        item->links[0] = nullptr;
        item->links[1] = list;
        if (list) list->links[0] = item;
        list = item;
    }
    static void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
        if (item->links[0])
            item->links[0]->links[1] = item->links[1];
        else
            list = item->links[1];
        if (item->links[1]) item->links[1]->links[0] = item->links[0];
    }
    // Visits 0..n-1 in bit-reversed order: neighbours in the batch are inserted far apart in time.
    template <class F>
    static void forSpread(size_t n, F&& f) {
        int bits = 0;
        while ((size_t{1} << bits) < n) ++bits;
        for (size_t i = 0; i < (size_t{1} << bits); ++i) {
            size_t r = 0;
            for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
            if (r < n) f(r);
        }
    }
    // Bullet moves the proxies that rested for a while from the dynamic to the fixed tree in the
    // next collide, one by one in list order; a big batch goes here first, spread, the same way.
    void settleInBulk() {
        const int stage = (m_stageCurrent + 1) % STAGECOUNT;
        std::vector<btDbvtProxy*> resting;
        for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) resting.push_back(p);
        if (resting.size() < kBulk) return;
        forSpread(resting.size(), [&](size_t i) { m_sets[DYNAMIC_SET].remove(resting[i]->leaf); });
        forSpread(resting.size(), [&](size_t i) {
            btDbvtProxy* p = resting[i];
            p->leaf = m_sets[FIXED_SET].insert(volumeOf(*p), p);
        });
        for (btDbvtProxy* p : resting) {
            unlink(p, m_stageRoots[stage]);
            link(p, m_stageRoots[STAGECOUNT]);
            p->stage = STAGECOUNT;
        }
        m_fixedleft = m_sets[FIXED_SET].m_leaves;
        m_needcleanup = true;
    }

    static constexpr size_t kBulk = 64;
    std::vector<btDbvtProxy*> m_unplaced;
};

// A world box of one pooled static cell, and the rectangles drawn from them.
struct Box {
    float minX, maxX, minY, maxY, minZ, maxZ;
    float friction, restitution;
};

}  // namespace

// ---- Impl ----

struct PhysicsWorld::Impl : TransformWatcher {
    uint64_t stepIndex = 0;  // fixed steps taken; marks what moved in the current one
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setForceUpdateAllAabbs(false);  // we refresh the bounds of whatever we move
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&triggerPairs);
        apply(settings);
    }
    ~Impl() override {
        clearRectangles();
        for (PhysicsBody* b : bodies) {
            b->transform->setWatcher(nullptr);
            destroyBullet(*b);
            delete b;
        }
        flushDying();
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    }

    void transformChanged(Transform& t) override {
        if (&t == writing) return;  // our own write-back
        for (const auto& c : t.gameObject().components())
            if (auto* col = detail::componentCast<Collider>(c.get()))
                if (PhysicsBody* b = col->m_body; b && !b->queued) {
                    b->queued = true;
                    moved.push_back(b);
                }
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
    ShapeCache shapes;  // outlives the world and the bodies below, which point at its shapes
    BodyPool pool;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    BatchedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;

    TriggerPairs triggerPairs;

    std::vector<PhysicsBody*> bodies;  // every record; PhysicsBody::index is its place here
    std::vector<PhysicsBody*> moved;   // transforms changed since the last step
    Transform* writing = nullptr;      // the transform syncOut is writing
    std::vector<PhysicsBody*> pendingMoves;
    std::vector<PhysicsBody*> kinematicWrites;
    std::vector<PhysicsBody*> rects;  // merged rectangles: records with no collider
    struct Dying {
        btRigidBody* body;
        btBoxShape* shape;
    };
    std::vector<Dying> dying;  // out of every contact, still to be taken out of Bullet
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
    // Serials of colliders gone since: their overlaps are dropped in one pass before overlaps is read,
    // not one pass per collider (a board going at once would cost colliders × overlaps).
    std::vector<uint64_t> goneSerials;
    std::vector<Overlap> next;
    std::vector<Overlap> entered;
    btManifoldArray manifolds;

    // Dormant volumes: world boxes in a list (a gone one leaves a null), found through a grid over x
    // and z whose cells are at least as large as the largest box, rebuilt when volumes are added.
    struct Dormant {
        PhysicsBody* body;
        btVector3 min, max;  // world box, once measured
        bool measured;
    };
    std::vector<Dormant> dormant;
    size_t dormantLive = 0;
    bool gridDirty = false;
    float gridX = 0, gridZ = 0, gridCell = 1;
    int gridNx = 0, gridNz = 0;
    std::vector<uint32_t> gridStart, gridItems;  // cell c holds gridItems[gridStart[c] .. gridStart[c+1])
    std::vector<uint32_t> waking;

    // records
    btTransform bodyPose(const PhysicsBody& b) const;
    void createBullet(PhysicsBody& b);
    void destroyBullet(PhysicsBody& b);
    void flushDying();
    void applyKind(PhysicsBody& b);
    void applyRigidProps(PhysicsBody& b);
    void resize(PhysicsBody& b);
    void transformMoved(PhysicsBody& b);
    bool poolable(const PhysicsBody& b) const;
    // dormant volumes
    bool doze(PhysicsBody& b);       // makes b dormant if it may be
    bool measure(Dormant& d) const;  // false for a box that is nowhere (not finite)
    void unslot(PhysicsBody& b);
    void wake(PhysicsBody& b);
    void buildGrid();
    // The cell of coordinate v along an axis of the grid, clamped to it (NaN to the first).
    int gridIndex(float v, float origin, int n) const {
        const float f = (v - origin) / gridCell;
        if (!(f > 0)) return 0;
        return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
    }
    void wakeNear();
    // merging
    void clearRectangles();
    void rebuildStatics();
    // step
    void syncIn(float dt);
    void syncOut();
    void writeBack(PhysicsBody& b);
    void dropGoneOverlaps();
    void findEnters();
    void deliverEnters();
};

// ---- records ----

btTransform PhysicsWorld::Impl::bodyPose(const PhysicsBody& b) const {
    const Quaternion r = b.transform->rotation();
    const Vector3 offset = b.collider ? b.collider->localCenter() * b.scale : Vector3(0);
    return btTransform(toBt(r), toBt(b.transform->position() + r * offset));
}

void PhysicsWorld::Impl::createBullet(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    b.shape = shapes.acquire(b.collider->localHalfExtents() * b.scale);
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
    if (b.body && b.body->isInWorld()) {
        // Out of every contact now; Bullet lets go of it before the next step (see flushDying).
        btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        b.body->setUserPointer(nullptr);
        dying.push_back({b.body, b.shape});
    } else {
        if (b.body) pool.release(b.body);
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
    }
    if (dying.size() >= 16) {
        std::vector<btRigidBody*> gone;
        gone.reserve(dying.size());
        for (const Dying& d : dying) gone.push_back(d.body);
        world.removeRigidBodies(gone);
    } else {
        for (const Dying& d : dying) world.removeRigidBody(d.body);
    }
    for (const Dying& d : dying) {
        pool.release(d.body);
        shapes.release(d.shape);
    }
    dying.clear();
}

void PhysicsWorld::Impl::resize(PhysicsBody& b) {
    b.scale = b.transform->lossyScale();
    btBoxShape* old = b.shape;
    b.shape = shapes.acquire(b.collider->localHalfExtents() * b.scale);
    b.body->setCollisionShape(b.shape);
    shapes.release(old);
    if (b.kind == PhysicsBody::Kind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(b.rigidbody->m_mass, inertia);
        b.body->setMassProps(b.rigidbody->m_mass, inertia);
        b.body->updateInertiaTensor();
    }
    // Contacts need no reset: the box algorithms read the shape afresh each step.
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
}

bool PhysicsWorld::Impl::poolable(const PhysicsBody& b) const {
    return settings.mergeStaticBoxes && b.kind == PhysicsBody::Kind::Static && !b.trigger &&
           axisAligned(b.transform->rotation());
}

// ---- dormant volumes ----

bool PhysicsWorld::Impl::doze(PhysicsBody& b) {
    // Only dynamic bodies pair with a kinematic volume, so one that never moves needs Bullet only near
    // them. A collider below another object's Rigidbody keeps its ties to that body: not dormant.
    if (b.kind != PhysicsBody::Kind::Kinematic || !b.trigger || !b.rigidbody) return false;
    // Its box is measured at the next step, when the board's transforms have settled.
    b.dormant = true;
    b.dormantSlot = static_cast<uint32_t>(dormant.size());
    dormant.push_back({&b, btVector3(0, 0, 0), btVector3(0, 0, 0), false});
    ++dormantLive;
    gridDirty = true;
    return true;
}

bool PhysicsWorld::Impl::measure(Dormant& d) const {
    const PhysicsBody& b = *d.body;
    const Quaternion r = b.transform->rotation();
    const glm::mat3 m = glm::mat3_cast(r);
    const Vector3 scale = b.transform->lossyScale();
    const Vector3 half = glm::max(glm::abs(b.collider->localHalfExtents() * scale), Vector3(kMinHalfExtent));
    const Vector3 worldHalf = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    const Vector3 c = b.transform->position() + r * (b.collider->localCenter() * scale);
    if (!std::isfinite(c.x + c.y + c.z + worldHalf.x + worldHalf.y + worldHalf.z)) return false;
    d.min = toBt(c - worldHalf);
    d.max = toBt(c + worldHalf);
    d.measured = true;
    return true;
}

void PhysicsWorld::Impl::unslot(PhysicsBody& b) {
    dormant[b.dormantSlot].body = nullptr;
    b.dormant = false;
    if (--dormantLive == 0) {
        dormant.clear();
        gridItems.clear();
        gridStart.clear();
        gridNx = gridNz = 0;
        gridDirty = false;
    }
}

void PhysicsWorld::Impl::wake(PhysicsBody& b) {
    if (!b.dormant) return;
    unslot(b);
    createBullet(b);
}

void PhysicsWorld::Impl::buildGrid() {
    gridDirty = false;
    // Gone volumes leave the list here, the survivors keeping their order (the order they wake in).
    // One whose box cannot be measured gets its Bullet object, which copes as it always has.
    std::vector<PhysicsBody*> unmeasured;
    size_t n = 0;
    for (Dormant& d : dormant)
        if (d.body) {
            if (!d.measured && !measure(d)) {
                unmeasured.push_back(d.body);
                continue;
            }
            d.body->dormantSlot = static_cast<uint32_t>(n);
            dormant[n++] = d;
        }
    dormant.resize(n);
    for (PhysicsBody* b : unmeasured) {
        b->dormant = false;
        --dormantLive;
        createBullet(*b);
    }
    if (n == 0) {
        dormantLive = 0;
        return;
    }
    float x0 = dormant[0].min.x(), x1 = dormant[0].max.x(), z0 = dormant[0].min.z(), z1 = dormant[0].max.z();
    float biggest = 0;
    for (const Dormant& d : dormant) {
        x0 = std::min(x0, d.min.x());
        x1 = std::max(x1, d.max.x());
        z0 = std::min(z0, d.min.z());
        z1 = std::max(z1, d.max.z());
        biggest = std::max(biggest, std::max(d.max.x() - d.min.x(), d.max.z() - d.min.z()));
    }
    constexpr int kMaxCells = 1024;  // per axis
    gridCell = std::max({biggest, (x1 - x0) / kMaxCells, (z1 - z0) / kMaxCells, 1e-3f});
    gridX = x0;
    gridZ = z0;
    gridNx = gridIndex(x1, x0, kMaxCells) + 1;
    gridNz = gridIndex(z1, z0, kMaxCells) + 1;
    gridStart.assign(static_cast<size_t>(gridNx) * gridNz + 1, 0);
    auto forCells = [&](const btVector3& mn, const btVector3& mx, auto&& f) {
        const int ix0 = gridIndex(mn.x(), gridX, gridNx);
        const int ix1 = gridIndex(mx.x(), gridX, gridNx);
        const int iz0 = gridIndex(mn.z(), gridZ, gridNz);
        const int iz1 = gridIndex(mx.z(), gridZ, gridNz);
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix) f(static_cast<size_t>(iz) * gridNx + ix);
    };
    for (const Dormant& d : dormant) forCells(d.min, d.max, [&](size_t c) { ++gridStart[c + 1]; });
    for (size_t c = 1; c < gridStart.size(); ++c) gridStart[c] += gridStart[c - 1];
    gridItems.resize(gridStart.back());
    std::vector<uint32_t> fill(gridStart.begin(), gridStart.end() - 1);
    for (size_t i = 0; i < n; ++i)
        forCells(dormant[i].min, dormant[i].max,
                 [&](size_t c) { gridItems[fill[c]++] = static_cast<uint32_t>(i); });
}

void PhysicsWorld::Impl::wakeNear() {
    if (dormantLive == 0) return;
    if (gridDirty) buildGrid();
    if (dormantLive == 0) return;
    // Bullet pairs boxes once their bounds, widened by its contact threshold, meet; a volume is made a
    // good way before that, so that it is in the world, paired, the step its box is first touched.
    constexpr float kNear = 0.5f;
    waking.clear();
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (body->isStaticOrKinematicObject()) continue;
        btVector3 mn, mx;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), mn, mx);
        const btScalar reach = kNear + body->getLinearVelocity().length() * 2 * dampingDt;
        const btVector3 pad(reach, reach, reach);
        mn -= pad;
        mx += pad;
        if (mx.x() < gridX || mx.z() < gridZ || mn.x() > gridX + gridCell * gridNx ||
            mn.z() > gridZ + gridCell * gridNz)
            continue;
        const int ix0 = gridIndex(mn.x(), gridX, gridNx);
        const int ix1 = gridIndex(mx.x(), gridX, gridNx);
        const int iz0 = gridIndex(mn.z(), gridZ, gridNz);
        const int iz1 = gridIndex(mx.z(), gridZ, gridNz);
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix) {
                const size_t c = static_cast<size_t>(iz) * gridNx + ix;
                for (uint32_t k = gridStart[c]; k < gridStart[c + 1]; ++k) {
                    const Dormant& d = dormant[gridItems[k]];
                    if (d.body && d.min.x() <= mx.x() && d.max.x() >= mn.x() && d.min.y() <= mx.y() &&
                        d.max.y() >= mn.y() && d.min.z() <= mx.z() && d.max.z() >= mn.z())
                        waking.push_back(gridItems[k]);
                }
            }
    }
    if (waking.empty()) return;
    // In the order they were made, as they would have entered Bullet.
    std::sort(waking.begin(), waking.end());
    waking.erase(std::unique(waking.begin(), waking.end()), waking.end());
    std::vector<PhysicsBody*> bs;
    bs.reserve(waking.size());
    for (uint32_t k : waking) bs.push_back(dormant[k].body);
    for (PhysicsBody* b : bs) wake(*b);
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
        const Vector3 c =
            b->transform->position() + b->transform->rotation() * (b->collider->localCenter() * b->scale);
        boxes.push_back({c.x - worldHalf.x, c.x + worldHalf.x, c.y - worldHalf.y, c.y + worldHalf.y,
                         c.z - worldHalf.z, c.z + worldHalf.z, b->collider->friction(),
                         b->collider->bounciness()});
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
        return a.minY == b.minY && a.maxY == b.maxY && a.friction == b.friction &&
               a.restitution == b.restitution;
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

// ---- the step ----

void PhysicsWorld::Impl::syncIn(float dt) {
    ++stepIndex;
    if (dt != dampingDt) {
        dampingDt = dt;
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
        rb->m_hasMovePosition = rb->m_hasMoveRotation = false;
    }
    pendingMoves.clear();
    if (staticsDirty) rebuildStatics();
    wakeNear();
}

void PhysicsWorld::Impl::syncOut() {
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* body = moving[i];
        if (!body->isActive() || body->isKinematicObject()) continue;
        writeBack(*static_cast<PhysicsBody*>(body->getUserPointer()));
    }
    for (PhysicsBody* b : kinematicWrites)
        if (b->body) writeBack(*b);
    kinematicWrites.clear();
    writing = nullptr;
}

void PhysicsWorld::Impl::writeBack(PhysicsBody& b) {
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion r = fromBt(t.getRotation());
    writing = b.transform;
    b.transform->setPositionAndRotation(fromBt(t.getOrigin()) - r * (b.collider->localCenter() * b.scale), r);
}

void PhysicsWorld::Impl::dropGoneOverlaps() {
    if (goneSerials.empty()) return;
    std::sort(goneSerials.begin(), goneSerials.end());
    auto gone = [this](uint64_t s) { return std::binary_search(goneSerials.begin(), goneSerials.end(), s); };
    std::erase_if(overlaps, [&](const Overlap& o) { return gone(o.lo) || gone(o.hi); });
    goneSerials.clear();
}

void PhysicsWorld::Impl::findEnters() {
    dropGoneOverlaps();
    next.clear();
    entered.clear();
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (const auto& kv : triggerPairs.pairs) {
        auto* a = static_cast<btCollisionObject*>(kv.second.first->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(kv.second.second->m_clientObject);
        auto* pa = static_cast<PhysicsBody*>(a->getUserPointer());
        auto* pb = static_cast<PhysicsBody*>(b->getUserPointer());
        // A sleeping dynamic body enters nothing: a still heap fills no hole, even where a kinematic
        // volume next to it is awake. Whatever overlapped before still does.
        // (A volume that moves this step still sweeps over it.)
        auto still = [this](const PhysicsBody* p, const btCollisionObject* o) {
            return o->isStaticOrKinematicObject() && p->movedAt != stepIndex;
        };
        const bool asleepA = !a->isActive() && !a->isStaticOrKinematicObject();
        const bool asleepB = !b->isActive() && !b->isStaticOrKinematicObject();
        if ((!a->isActive() && !b->isActive()) || (asleepA && still(pb, b)) || (asleepB && still(pa, a))) {
            touches.push_back({pa, pb, false});
            continue;
        }
        const btBroadphasePair* pair = cache->findPair(kv.second.first, kv.second.second);
        if (!pair || !pair->m_algorithm) continue;
        manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        for (int m = 0; m < manifolds.size() && !touching; ++m)
            for (int i = 0; i < manifolds[m]->getNumContacts() && !touching; ++i)
                touching = manifolds[m]->getContactPoint(i).getDistance() <= 0;
        if (touching) touches.push_back({pa, pb, true});
    }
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
    std::set_difference(next.begin(), next.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(entered));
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
    m->findEnters();
    m->deliverEnters();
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
    m->dropGoneOverlaps();
    return m->overlaps.size();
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
    if (b->dormant) m->unslot(*b);
    m->destroyBullet(*b);
    std::erase(m->pendingMoves, b);
    if (b->queued) std::erase(m->moved, b);
    std::erase(m->kinematicWrites, b);
    std::erase_if(m->touches, [&](const Impl::Touch& t) { return t.a == b || t.b == b; });
    if (!m->overlaps.empty()) m->goneSerials.push_back(b->serial);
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
        b->body->setMassProps(rb.m_mass, inertia);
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
