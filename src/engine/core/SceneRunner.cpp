/*
 * Drives a scene one fixed-length frame at a time and scripts its input. Pointer and key calls
 * only queue events in the scene's input state, so an event has no effect until a later step
 * delivers it. The compound gestures queue and step by themselves, with press and release in
 * separate frames.
 */
#include "engine/core/SceneRunner.h"

#include <cmath>

namespace te {

SceneRunner::SceneRunner(float frameDt)
    : m_owned(std::make_unique<Scene>()), m_scene(m_owned.get()), m_frameDt(frameDt) {}

SceneRunner::SceneRunner(Scene& scene, float frameDt) : m_scene(&scene), m_frameDt(frameDt) {}

void SceneRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) m_scene->step(m_frameDt);
}

void SceneRunner::runFor(float seconds) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // Time passes in whole frames: 0.1 s at 0.04 s per frame takes three.
    const double end = m_scene->clock().realtime + seconds - 1e-9;
    while (m_scene->clock().realtime < end) m_scene->step(m_frameDt);
}

bool SceneRunner::runUntil(const std::function<bool()>& pred, float timeoutSeconds) {
    const double end = m_scene->clock().realtime + timeoutSeconds - 1e-9;
    // Testing pred before the deadline means a condition met by the last frame still counts, and
    // one that already holds costs no frame.
    while (!pred()) {
        if (m_scene->clock().realtime >= end) return false;
        m_scene->step(m_frameDt);
    }
    return true;
}

void SceneRunner::press(Vector2 p, int pointer) {
    m_scene->input().push({InputEvent::Type::PointerDown, p, pointer});
}
void SceneRunner::move(Vector2 p, int pointer) {
    m_scene->input().push({InputEvent::Type::PointerMove, p, pointer});
}
void SceneRunner::release(Vector2 p, int pointer) {
    m_scene->input().push({InputEvent::Type::PointerUp, p, pointer});
}

void SceneRunner::tap(Vector2 p) {
    press(p);
    step();
    release(p);
    step();
}

void SceneRunner::drag(Vector2 from, Vector2 to, float seconds) {
    press(from);
    step();
    // At least one move is sent, however short the drag. With 0.1 s at 0.02 s per frame, five
    // moves land at 1/5 to 5/5 of the way, so the last is at the end point before the release.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / m_frameDt)));
    for (int i = 1; i <= frames; ++i) {
        move(from + (to - from) * (static_cast<float>(i) / frames));
        step();
    }
    release(to);
    step();
}

void SceneRunner::keyPress(Key k) {
    m_scene->input().push({InputEvent::Type::KeyDown, {0, 0}, 0, k});
    step();
    m_scene->input().push({InputEvent::Type::KeyUp, {0, 0}, 0, k});
    step();
}

}  // namespace te
