/*
 * Recycles rigid bodies through a free list of slots that grows by whole chunks.
 */
#include "engine/physics/detail/BodyPool.h"

#include <new>

namespace te::detail {

RestingBody* BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& ci) {
    if (m_free.empty()) {
        m_chunks.push_back(std::make_unique<Slot[]>(kChunk));
        // Filled backwards, so pop_back hands out the chunk's first slot first.
        for (size_t i = kChunk; i-- > 0;) m_free.push_back(&m_chunks.back()[i]);
    }
    Slot* slot = m_free.back();
    m_free.pop_back();
    return new (slot->bytes) RestingBody(ci);
}

void BodyPool::release(btRigidBody* b) {
    b->~btRigidBody();
    // The cast needs b to sit at its slot's first byte.
    m_free.push_back(reinterpret_cast<Slot*>(b));
}

}  // namespace te::detail
