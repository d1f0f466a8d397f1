#pragma once
#include <cstdint>
#include <string>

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

    /// Unique for the life of the process; 0 is never used.
    uint64_t serial() const { return m_serial; }
    /// True once Destroy has been called; the object stays usable until the end of the frame.
    bool isDestroying() const { return m_destroying; }
    /// True from the moment the scene freed it until it is deleted at the end of the destroy pass.
    bool isFreed() const { return m_freed; }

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
