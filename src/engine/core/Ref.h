#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace te {

/// Resolves a slot and serial against the current scene; nullptr when the object has gone.
Object* resolveObject(uint32_t slot, uint64_t serial);

/// A handle to an object or component of the scene. It reads as null once the object is destroyed
/// (at the end of the frame Destroy was called in), or when the scene it came from is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : m_slot(o.m_slot), m_serial(o.m_serial) {}

    void reset(T* p = nullptr) {
        if (p) {
            m_slot = slotOf(p);
            m_serial = p->serial();
        } else {
            m_slot = 0;
            m_serial = 0;
        }
    }
    /// The object, or nullptr when it is gone.
    T* get() const {
        if (!m_serial) return nullptr;
        return static_cast<T*>(resolveObject(m_slot, m_serial));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return m_serial == o.m_serial; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    static uint32_t slotOf(const Object* p);
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
};

/// The slot of a live object (inline: every handle made reads it).
inline uint32_t objectSlot(const Object* p) {
    return p->m_slot;
}

template <class T>
uint32_t Ref<T>::slotOf(const Object* p) {
    return objectSlot(p);
}

}  // namespace te
