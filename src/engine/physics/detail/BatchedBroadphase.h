#pragma once
// Bullet's tree broadphase, filled in batches. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <vector>

namespace te::detail {

/// Bullet's tree broadphase puts each proxy into its tree by proximity the moment it is made; a board's
/// cells, made row by row, grow that tree into a chain as deep as the board is large, and each later
/// insert, move or removal walks the chain (bodies × bodies for a board). This broadphase places the
/// proxies made since its last use in one go, in an order spread over the batch, and moves a large
/// batch of resting proxies to the fixed tree the same way. Pairs are found as Bullet finds them: each
/// new proxy against every proxy made before it.
class BatchedBroadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* d) override;
    void destroyProxy(btBroadphaseProxy* p, btDispatcher* d) override;
    void setAabb(btBroadphaseProxy* p, const btVector3& mn, const btVector3& mx, btDispatcher* d) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb, const btVector3& mn,
                 const btVector3& mx) override;
    void aabbTest(const btVector3& mn, const btVector3& mx, btBroadphaseAabbCallback& cb) override;
    void calculateOverlappingPairs(btDispatcher* d) override;
    void getBroadphaseAabb(btVector3& mn, btVector3& mx) const override;
    void resetPool(btDispatcher* d) override;

    /// Puts every proxy made since the last call into the dynamic tree and finds its pairs.
    void place();

private:
    struct Earlier;

    btDbvtVolume firstLeafOf(const btDbvtProxy& p) const;
    void settleInBulk();

    static constexpr size_t kBulk = 64;
    std::vector<btDbvtProxy*> m_unplaced;
};

}  // namespace te::detail
