/*
 * Turns queued input events into pointer, touch and key state for one frame, and lets static calls
 * read whichever state is current. In each frame beginFrame() has to run before the taken events
 * go through apply(), since it clears the down and up flags that apply() sets. Held keys and live
 * touches carry over between frames.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace te {

// Events pushed while the caller walks the returned list go into the other vector, so they wait
// for the next call and leave the loop's iterators valid.
const std::vector<InputEvent>& InputState::takeQueue() {
    m_taken.clear();
    m_taken.swap(m_queue);
    return m_taken;
}

void InputState::beginFrame() {
    m_down = m_up = false;
    m_keysDown.clear();
    m_keysUp.clear();
    // Ended touches leave; the others are stationary until a move says otherwise.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : m_touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {0, 0};
    }
    m_frameStartPosition = m_position;
}

void InputState::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    auto findTouch = [&](int id) -> Touch* {
        for (Touch& t : m_touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    switch (e.type) {
        case T::PointerDown: {
            if (e.pointer == 0) {
                m_held = true;
                m_down = true;
                m_position = e.position;
            }
            Touch* t = findTouch(e.pointer);
            // A second PointerDown for a known finger restarts its touch, so each id appears once
            // in the list.
            if (!t) {
                m_touches.push_back({});
                t = &m_touches.back();
            }
            *t = Touch{e.pointer, e.position, {0, 0}, Touch::Phase::Began};
            break;
        }
        case T::PointerMove: {
            if (e.pointer == 0) m_position = e.position;
            if (Touch* t = findTouch(e.pointer); t && t->phase != Touch::Phase::Ended) {
                // Moves within a frame add up: from x 10 to 12 and then 15 gives a delta of 5.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // Began outlasts a move in the same frame, so readers still see the touch start.
                if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
            }
            break;
        }
        case T::PointerUp: {
            // After a press and release in one frame, m_down and m_up are both true and m_held is
            // false, while the touch shows only Ended.
            if (e.pointer == 0) {
                m_held = false;
                m_up = true;
                m_position = e.position;
            }
            if (Touch* t = findTouch(e.pointer)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = Touch::Phase::Ended;
            }
            break;
        }
        case T::KeyDown:
            // A repeated KeyDown for a held key is ignored, so keyDownThisFrame() reports one
            // press.
            if (std::find(m_keysHeld.begin(), m_keysHeld.end(), e.key) == m_keysHeld.end()) {
                m_keysHeld.push_back(e.key);
                m_keysDown.push_back(e.key);
            }
            break;
        case T::KeyUp:
            std::erase(m_keysHeld, e.key);
            m_keysUp.push_back(e.key);
            break;
    }
}

bool InputState::keyDownThisFrame(Key k) const {
    return std::find(m_keysDown.begin(), m_keysDown.end(), k) != m_keysDown.end();
}
bool InputState::keyHeld(Key k) const {
    return std::find(m_keysHeld.begin(), m_keysHeld.end(), k) != m_keysHeld.end();
}
bool InputState::keyUpThisFrame(Key k) const {
    return std::find(m_keysUp.begin(), m_keysUp.end(), k) != m_keysUp.end();
}

namespace {
InputState* g_current = nullptr;
}  // namespace

// Only the pointer is kept: `state` must outlive its time as current, or be replaced first.
void InputState::setCurrent(InputState* state) {
    g_current = state;
}

// With no current state, callers share one default InputState, and anything they set stays in it.
static InputState& state() {
    static InputState none;
    return g_current ? *g_current : none;
}

bool Input::mouseButton(int b) { return b == 0 && state().pointerHeld(); }
bool Input::mouseButtonDown(int b) { return b == 0 && state().pointerDownThisFrame(); }
bool Input::mouseButtonUp(int b) { return b == 0 && state().pointerUpThisFrame(); }
Vector3 Input::mousePosition() {
    Vector2 p = state().pointerPosition();
    return Vector3(p.x, p.y, 0);
}
int Input::touchCount() {
    const auto& t = state().touches();
    if (!state().multiTouchEnabled) return t.empty() ? 0 : 1;
    return static_cast<int>(t.size());
}
InputState::Touch Input::touch(int i) {
    const auto& t = state().touches();
    // An index out of range gives a default Touch, whose phase is Began, so check touchCount()
    // first.
    if (i < 0 || i >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(i)];
}
bool Input::multiTouchEnabled() { return state().multiTouchEnabled; }
void Input::setMultiTouchEnabled(bool on) { state().multiTouchEnabled = on; }
bool Input::keyDown(Key k) { return state().keyDownThisFrame(k); }
bool Input::key(Key k) { return state().keyHeld(k); }
bool Input::keyUp(Key k) { return state().keyUpThisFrame(k); }

int Screen::width() { return state().screenWidth; }
int Screen::height() { return state().screenHeight; }
float Screen::dpi() { return state().dpi; }
void Screen::setSize(int w, int h) {
    // A size with a zero or negative side is dropped whole, keeping the previous pair.
    if (w > 0 && h > 0) {
        state().screenWidth = w;
        state().screenHeight = h;
    }
}

}  // namespace te
