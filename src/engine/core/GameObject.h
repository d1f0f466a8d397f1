#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace te {

class Component;
class Scene;

namespace detail {
/// dynamic_cast of a component to T, remembered per dynamic type: component look-ups run for
/// every object made or moved, and a cast that misses walks the class tree comparing type names.
/// A complete object of one type always holds its T part at the same offset, so the offset can be
/// remembered. C is Component (a parameter only so that it need not be complete here).
template <class T, class C>
T* componentCast(C* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static thread_local Entry memo[16];
    const std::type_info& type = typeid(*c);
    const auto key = reinterpret_cast<std::uintptr_t>(&type);
    Entry& e = memo[((key >> 3) ^ (key >> 9)) & 15];
    if (e.type != &type) {
        T* p = dynamic_cast<T*>(c);
        e.type = &type;
        e.is = p != nullptr;
        e.offset = p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c) : 0;
    }
    return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}
}  // namespace detail

/// An object of the scene: a name, a tag, a transform, components, and an activation state.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    bool compareTag(std::string_view t) const { return m_tag == t; }
    int layer = 0;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }

    /// Own activation flag.
    bool activeSelf() const { return m_activeSelf; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates; runs Awake/OnEnable or OnDisable down the hierarchy as it changes.
    void setActive(bool on);

    /// Adds a component; Awake and OnEnable run now when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// First component of type T, or nullptr.
    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* p = detail::componentCast<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* p = detail::componentCast<T>(c.get())) out.push_back(p);
        return out;
    }
    /// First T on this object or a descendant (depth first); inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* p = getComponent<T>()) return p;
        for (Transform* c : m_transform.children())
            if (auto* p = c->gameObject().getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* p = detail::componentCast<T>(c.get())) out.push_back(p);
        for (Transform* c : m_transform.children())
            c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (auto* p = t->gameObject().getComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// Makes room for n components at once (for copies of a template with a known count).
    void reserveComponents(size_t n);

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    void attach(std::unique_ptr<Component> c);
    void onParentActivityChanged(bool wasActive);
    void propagateActivity();
    void activateComponents();
    void deactivateComponents();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
};

}  // namespace te
