#pragma once
// Storage of Bullet bodies in chunks. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/detail/RestingBody.h"

namespace te::detail {

/// btRigidBody storage in chunks: Bullet walks every body each step, and bodies allocated between the
/// scene's own objects would be scattered across memory.
class BodyPool {
public:
    /// Constructs a body in a free slot.
    RestingBody* make(const btRigidBody::btRigidBodyConstructionInfo& ci);
    /// Destroys a body of make() and frees its slot.
    void release(btRigidBody* b);

private:
    static constexpr size_t kChunk = 256;
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(RestingBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::vector<Slot*> m_free;
};

}  // namespace te::detail
