#pragma once
#include <functional>
#include <memory>

#include "engine/core/Scene.h"

namespace te {

/// Steps a scene on the virtual clock with a fixed frame time, and injects pointer input the way
/// the window does. Used by tests, the bot and headless runs; nothing here reads the wall clock.
class SceneRunner {
public:
    /// Owns a new, empty scene.
    explicit SceneRunner(float frameDt = 1.0f / 60.0f);
    /// Steps a scene owned elsewhere.
    SceneRunner(Scene& scene, float frameDt);

    Scene& scene() { return *m_scene; }
    float frameDt() const { return m_frameDt; }
    void setFrameDt(float dt) { m_frameDt = dt; }

    /// Steps `frames` frames.
    void step(int frames = 1);
    /// Steps frames until `seconds` of real (virtual) time have passed.
    void runFor(float seconds);
    /// Steps until pred() holds (checked after each frame) or timeoutSeconds pass; returns pred().
    bool runUntil(const std::function<bool()>& pred, float timeoutSeconds);

    // Pointer input, delivered at the next frame. Positions in screen pixels, origin bottom left.
    void press(Vector2 p, int pointer = 0);
    void move(Vector2 p, int pointer = 0);
    void release(Vector2 p, int pointer = 0);
    /// Press at p, step one frame, release, step one frame.
    void tap(Vector2 p);
    /// Press at `from`, move to `to` over `seconds` (one move per frame), release at `to`.
    void drag(Vector2 from, Vector2 to, float seconds);
    void keyPress(Key k);

private:
    std::unique_ptr<Scene> m_owned;
    Scene* m_scene;
    float m_frameDt;
};

}  // namespace te
