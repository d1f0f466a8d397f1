#pragma once
// The broadphase pairs that have a trigger on one side. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace te::detail {

/// Told by the pair cache whenever a broadphase pair appears or goes: only the pairs with a trigger
/// are kept, so a step looks at those alone and costs nothing for resting heaps. A collider switching
/// between trigger and solid leaves and re-enters the broadphase, so its pairs are judged again.
class TriggerPairs : public btOverlappingPairCallback {
public:
    using Pair = std::pair<btBroadphaseProxy*, btBroadphaseProxy*>;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) override;

    /// The pairs alive, keyed by the two proxies' ids.
    const std::unordered_map<uint64_t, Pair>& pairs() const { return m_pairs; }

private:
    std::unordered_map<uint64_t, Pair> m_pairs;
};

}  // namespace te::detail
