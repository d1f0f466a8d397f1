#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/SmallObjectPool.h"

// AddressSanitizer must see each object's own allocation to catch a use after free; pooled
// blocks would hide that, so sanitized builds allocate objects one by one.
#if defined(__SANITIZE_ADDRESS__)
#define TE_POOL_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TE_POOL_OBJECTS 0
#endif
#endif
#ifndef TE_POOL_OBJECTS
#define TE_POOL_OBJECTS 1
#endif

namespace te {

class Scene;

/// Base of everything the scene owns (objects and components): a slot in the scene's table and a
/// serial that is never reused, so that a handle to a destroyed object can tell it is stale.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

#if TE_POOL_OBJECTS
    /// Objects and components come from the shared block pool: a board makes and frees thousands.
    static void* operator new(std::size_t size) {
        return SmallObjectPool::shared().allocate(size);
    }
    static void operator delete(void* p, std::size_t size) noexcept {
        SmallObjectPool::shared().deallocate(p, size);
    }
    static void* operator new(std::size_t size, std::align_val_t al) {
        return ::operator new(size, al);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t al) noexcept {
        ::operator delete(p, al);
    }
#endif

    /// Unique for the life of the process; 0 is never used.
    uint64_t serial() const {
        return m_serial;
    }
    /// True once Destroy has been called; the object stays usable until the end of the frame.
    bool isDestroying() const {
        return m_destroying;
    }
    /// True from the moment the scene freed it until it is deleted at the end of the destroy pass.
    bool isFreed() const {
        return m_freed;
    }

private:
    friend class Scene;
    friend class GameObject;
    friend uint32_t objectSlot(const Object* p);
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
    bool m_destroying = false;
    bool m_freed = false;  // unregistered; deleted at the end of the destroy pass
};

}  // namespace te
