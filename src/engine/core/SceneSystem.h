#pragma once

namespace te {

class GameObject;
struct InputEvent;

/// An engine module that takes part in the frame (physics, tweens, rendering, the UI, storage).
/// The scene owns its systems and calls them in ascending order() at each phase of Scene::step.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Lower runs first within a phase.
    virtual int order() const { return 0; }
    /// Phase 1, once per input event of the frame; return true to consume it (hides it from
    /// systems with a higher order).
    virtual bool onInput(const InputEvent& /*e*/) { return false; }
    /// Phase 2, after FixedUpdate of the components, once per fixed step.
    virtual void onFixedStep(float /*dt*/) {}
    /// Phase 3, after Update, routines and delayed calls.
    virtual void onUpdate(float /*dt*/, float /*unscaledDt*/) {}
    /// Phase 4, after LateUpdate.
    virtual void onLateUpdate() {}
    /// Phase 5.
    virtual void onRender() {}
    /// Phase 6, after end-of-frame routines, before destroyed objects go.
    virtual void onEndOfFrame() {}
    /// An object is about to be freed (end of frame, or the scene closing).
    virtual void onObjectDestroyed(GameObject& /*go*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
};

}  // namespace te
