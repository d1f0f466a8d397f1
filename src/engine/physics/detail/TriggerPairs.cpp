/*
 * Keeps a map of the broadphase pairs that have a trigger on at least one side, filled and emptied
 * through the pair cache's callbacks. The key ignores the order of the two proxies, so a pair
 * added as (a, b) is also found when it is removed as (b, a).
 */
#include "engine/physics/detail/TriggerPairs.h"

namespace te::detail {

namespace {

bool isTrigger(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getCollisionFlags() &
           btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

uint64_t pairKey(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const auto x = static_cast<uint32_t>(a->m_uniqueId), y = static_cast<uint32_t>(b->m_uniqueId);
    // The smaller id goes into the high half: ids 7 and 3 give (3 << 32) | 7 either way round.
    return x < y ? (uint64_t{x} << 32) | y : (uint64_t{y} << 32) | x;
}

}  // namespace

btBroadphasePair* TriggerPairs::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (isTrigger(a) || isTrigger(b)) m_pairs.emplace(pairKey(a, b), std::make_pair(a, b));
    return nullptr;
}

void* TriggerPairs::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
    if (isTrigger(a) || isTrigger(b)) m_pairs.erase(pairKey(a, b));
    return nullptr;
}

void TriggerPairs::removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher*) {
    std::erase_if(m_pairs, [&](const auto& kv) { return kv.second.first == p || kv.second.second == p; });
}

}  // namespace te::detail
