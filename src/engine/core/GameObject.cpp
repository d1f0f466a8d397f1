/*
 * Attaches components and carries activation changes down the transform tree. setActive and a
 * parent's change both end in propagateActivity, which recomputes the effective state, runs this
 * object's hooks, then visits the children. The per-component flags make Awake run once and keep
 * OnEnable and OnDisable paired, even when a hook changes the state midway.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace te {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::reserveComponents(size_t n) {
    m_components.reserve(n);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& comp = *c;
    comp.m_gameObject = this;
    m_components.push_back(std::move(c));
    m_scene->registerComponent(comp);
    if (m_activeInHierarchy) {
        comp.m_awoken = true;
        comp.Awake();
        // Checked again because Awake may deactivate the object, or switch the component off and
        // on, which already ran OnEnable.
        if (comp.m_enabled && m_activeInHierarchy && !comp.m_enabledCalled) {
            comp.m_enabledCalled = true;
            comp.OnEnable();
        }
    }
}

void GameObject::setActive(bool on) {
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    propagateActivity();
}

void GameObject::onParentActivityChanged(bool /*wasActive*/) {
    propagateActivity();
}

void GameObject::propagateActivity() {
    const Transform* p = m_transform.parent();
    const bool now = m_activeSelf && (!p || p->gameObject().m_activeInHierarchy);
    // No change here means none below: setActive(true) under an inactive parent sets m_activeSelf,
    // but now stays false and no hook runs.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (now)
        activateComponents();
    else
        deactivateComponents();
    // Copy: a hook may re-parent or create children while we walk.
    std::vector<Transform*> kids = m_transform.children();
    for (Transform* c : kids) c->gameObject().propagateActivity();
}

void GameObject::activateComponents() {
    // By index, since a hook may add components and move the vector's storage; the components
    // themselves stay put.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (!m_activeInHierarchy) return;  // a hook deactivated us again
        if (!c.m_awoken) {
            c.m_awoken = true;
            c.Awake();
        }
        if (c.m_enabled && !c.m_enabledCalled && m_activeInHierarchy) {
            c.m_enabledCalled = true;
            c.OnEnable();
        }
        if (!c.m_started) m_scene->queueStart(c);
    }
}

void GameObject::deactivateComponents() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        // Done for disabled components too, as their routines may still be running.
        m_scene->killRoutinesOf(c);
        if (c.m_enabledCalled) {
            c.m_enabledCalled = false;
            c.OnDisable();
        }
    }
}

}  // namespace te
