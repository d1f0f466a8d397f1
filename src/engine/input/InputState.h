#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace te {

/// Pointer, key and screen state of a scene. Events are queued (by the window or a script) and
/// applied at the start of the next frame, so that a frame sees a consistent state.
class InputState {
public:
    struct Touch {
        int fingerId = 0;
        Vector2 position{0, 0};
        Vector2 deltaPosition{0, 0};
        enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
    };

    /// Queues an event for the next frame.
    void push(const InputEvent& e) { m_queue.push_back(e); }
    /// Takes the queued events (the scene applies them in order). The list stays valid until the
    /// next call; its storage and the queue's are reused, so that a frame's input allocates nothing.
    const std::vector<InputEvent>& takeQueue();
    /// Clears the per-frame flags; called at the start of every frame.
    void beginFrame();
    /// Applies one event to the state.
    void apply(const InputEvent& e);

    bool pointerHeld() const { return m_held; }
    bool pointerDownThisFrame() const { return m_down; }
    bool pointerUpThisFrame() const { return m_up; }
    Vector2 pointerPosition() const { return m_position; }
    const std::vector<Touch>& touches() const { return m_touches; }
    bool keyDownThisFrame(Key k) const;
    bool keyHeld(Key k) const;
    bool keyUpThisFrame(Key k) const;

    /// Makes `state` (or nothing) the input the static faces below read; the scene calls it whenever
    /// it becomes current, so that they reach its input without knowing the scene.
    static void setCurrent(InputState* state);

    bool multiTouchEnabled = true;
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 160.0f;

private:
    std::vector<InputEvent> m_queue, m_taken;
    Vector2 m_position{0, 0};
    Vector2 m_frameStartPosition{0, 0};
    bool m_held = false, m_down = false, m_up = false;
    std::vector<Touch> m_touches;
    std::vector<Key> m_keysHeld, m_keysDown, m_keysUp;
};

/// Static access to the current scene's input, in the usual game-engine shape. Button 0 is the
/// single finger (the mouse).
class Input {
public:
    static bool mouseButton(int button);
    static bool mouseButtonDown(int button);
    static bool mouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static InputState::Touch touch(int i);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);
    static bool keyDown(Key k);
    static bool key(Key k);
    static bool keyUp(Key k);
};

/// The current scene's screen size in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    /// Changes the size the scene sees (the window does this on resize).
    static void setSize(int width, int height);
};

}  // namespace te
