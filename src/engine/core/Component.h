#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace te {

class GameObject;
class Transform;
class Collider;
class Scene;

/// Behaviour attached to a GameObject. The scene calls the hooks below at the moments of the frame
/// described in Scene::step. A component is created through GameObject::addComponent and destroyed
/// with its object or by Scene::destroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    /// Disabled components get no Start, Update, FixedUpdate or LateUpdate.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// First component of type T on the same object, or nullptr.
    template <class T>
    T* getComponent() const;

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    RoutineId startRoutine(Routine r);
    /// Stops one routine of this component (no effect when it has ended).
    void stopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void stopAllRoutines();
    /// True while the routine runs.
    bool isRoutineRunning(RoutineId id) const;

    /// Calls fn after `delay` seconds of game clock under `name`. Deactivation does not stop it;
    /// destroying the component does.
    void invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Calls fn after `delay`, then every `rate` seconds, until cancelled.
    void invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    /// Cancels every pending call under `name`.
    void cancelInvoke(std::string_view name);
    /// Cancels every pending call of this component.
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    /// Subscribes to another object's event for as long as this component lives: the subscription
    /// ends when the component is destroyed (right after its OnDestroy), with nothing to remove by
    /// hand, and an event that goes first leaves nothing behind to call.
    template <class... Args, class F>
    void listen(Event<Args...>& event, F&& handler) {
        m_subscriptions.push_back(event.connect(std::forward<F>(handler)));
    }

    // Lifecycle hooks, in the engine's order. Override what you need.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base versions of the three per-frame hooks mark the component as not needing them, so
    /// the scene stops calling them: no cost for components that do not override them.
    virtual void Update() { m_flags |= kNoUpdate; }
    virtual void FixedUpdate() { m_flags |= kNoFixedUpdate; }
    virtual void LateUpdate() { m_flags |= kNoLateUpdate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    // Bits of m_flags.
    static constexpr uint8_t kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;
    GameObject* m_gameObject = nullptr;
    std::vector<Connection> m_subscriptions;  // ended by the scene when the component is freed
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool m_inPending = false;      // listed among the components waiting for Start
    uint8_t m_flags = 0;
};

}  // namespace te

#include "engine/core/GameObject.h"

template <class T>
T* te::Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}
