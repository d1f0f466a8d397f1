#include "engine/physics/detail/BatchedBroadphase.h"

#include <new>

namespace te::detail {

namespace {

btDbvtVolume volumeOf(const btDbvtProxy& p) {
    return btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
}

void link(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Visits 0..n-1 in bit-reversed order: neighbours in the batch are inserted far apart in time.
template <class F>
void forSpread(size_t n, F&& f) {
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        if (r < n) f(r);
    }
}

}  // namespace

// Pairs of a new proxy with the proxies made before it (lower ids); later ones find it themselves.
struct BatchedBroadphase::Earlier : btDbvt::ICollide {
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

btBroadphaseProxy* BatchedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int /*shapeType*/, void* userPtr, int group, int mask,
                                                  btDispatcher* /*d*/) {
    auto* proxy =
        new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    link(proxy, m_stageRoots[m_stageCurrent]);
    m_unplaced.push_back(proxy);
    return proxy;
}

void BatchedBroadphase::destroyProxy(btBroadphaseProxy* p, btDispatcher* d) {
    place();
    btDbvtBroadphase::destroyProxy(p, d);
}

void BatchedBroadphase::setAabb(btBroadphaseProxy* p, const btVector3& mn, const btVector3& mx,
                                btDispatcher* d) {
    place();
    btDbvtBroadphase::setAabb(p, mn, mx, d);
}

void BatchedBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb,
                                const btVector3& mn, const btVector3& mx) {
    place();
    btDbvtBroadphase::rayTest(from, to, cb, mn, mx);
}

void BatchedBroadphase::aabbTest(const btVector3& mn, const btVector3& mx, btBroadphaseAabbCallback& cb) {
    place();
    btDbvtBroadphase::aabbTest(mn, mx, cb);
}

void BatchedBroadphase::calculateOverlappingPairs(btDispatcher* d) {
    place();
    settleInBulk();
    btDbvtBroadphase::calculateOverlappingPairs(d);
}

void BatchedBroadphase::getBroadphaseAabb(btVector3& mn, btVector3& mx) const {
    const_cast<BatchedBroadphase*>(this)->place();
    btDbvtBroadphase::getBroadphaseAabb(mn, mx);
}

void BatchedBroadphase::resetPool(btDispatcher* d) {
    place();
    btDbvtBroadphase::resetPool(d);
}

void BatchedBroadphase::place() {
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

// An awake kinematic body has its box widened by the contact threshold at the world's first update,
// which Bullet answers by growing the leaf by its margin and searching its pairs again: a board of
// volumes would search them all twice. Such a leaf is made that size at once.
btDbvtVolume BatchedBroadphase::firstLeafOf(const btDbvtProxy& p) const {
    const auto* o = static_cast<const btCollisionObject*>(p.m_clientObject);
    if (m_prediction != 0 || !o || !o->isKinematicObject() || !o->isActive()) return volumeOf(p);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btDbvtVolume v = btDbvtVolume::FromMM(p.m_aabbMin - pad, p.m_aabbMax + pad);
    v.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    return v;
}

// Bullet moves the proxies that rested for a while from the dynamic to the fixed tree in the next
// collide, one by one in list order; a big batch goes here first, spread, the same way.
void BatchedBroadphase::settleInBulk() {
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

}  // namespace te::detail
