/*
 * Forwards a component's queries to its GameObject and its routines and delayed calls to the
 * scene, passing itself as their owner. Enabling is decided here: setEnabled shares m_awoken,
 * m_started and m_enabledCalled with GameObject's activation code, so OnEnable and OnDisable
 * alternate whichever side triggers them. The forwarding needs m_gameObject, which stays null
 * until GameObject::attach sets it, so a constructor cannot use it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace te {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}
Scene& Component::scene() const {
    return m_gameObject->scene();
}
const std::string& Component::name() const {
    return m_gameObject->name();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Before Awake or under an inactive object only the flag changes;
    // GameObject::activateComponents reads it later.
    if (!m_awoken || !m_gameObject->activeInHierarchy()) return;
    if (on && !m_started) scene().queueStart(*this);
    if (on && !m_enabledCalled) {
        // Set before the hook: if OnEnable calls setEnabled(false), the nested call sees true and
        // runs OnDisable.
        m_enabledCalled = true;
        OnEnable();
    } else if (!on && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineId Component::startRoutine(Routine r) {
    return scene().startRoutine(*this, std::move(r));
}
void Component::stopRoutine(RoutineId id) {
    scene().stopRoutine(*this, id);
}
void Component::stopAllRoutines() {
    scene().killRoutinesOf(*this);
}
bool Component::isRoutineRunning(RoutineId id) const {
    return scene().isRoutineRunning(id);
}

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
    scene().addInvoke(*this, name, delay, -1.0f, std::move(fn));
}
void Component::invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    scene().addInvoke(*this, name, delay, rate, std::move(fn));
}
void Component::cancelInvoke(std::string_view name) {
    scene().cancelInvoke(*this, name, false);
}
void Component::cancelInvoke() {
    scene().cancelInvoke(*this, {}, true);
}
bool Component::isInvoking(std::string_view name) const {
    return scene().isInvoking(*this, name);
}

}  // namespace te
