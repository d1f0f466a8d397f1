/*
 * Moves a content widget inside a window by dragging, gliding or setting a normalized position,
 * all through moveContent(), which limits the move and raises the change event. Dragging also
 * feeds a velocity, which Update() spends after the release. The part of a move that moveContent()
 * refuses tells the glide that it has met an edge.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace te {

bool ScrollRect::bounds(UiRect& c, UiRect& view) const {
    RectTransform* rt = content.get();
    // childFrame() below takes this rectangle as the parent, which holds only for a direct child.
    if (!rt || rt->transform().parent() != &transform()) return false;
    UiFrame self = RectTransform::frameOf(gameObject());
    view = self.rect;
    UiFrame local;  // this rectangle's own units
    local.rect = view;
    // The local frame has an identity matrix, so the screen bounds come out in this rectangle's
    // units, with the content's own scale and turn included.
    c = RectTransform::childFrame(local, rt->gameObject(), rt).screenBounds();
    return true;
}

Vector2 ScrollRect::moveContent(Vector2 delta) {
    UiRect c, view;
    // Without usable content the whole move counts as refused, which also ends a glide.
    if (!bounds(c, view)) return delta;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Taken after the locked axes are zeroed, so that they do not count as refused.
    Vector2 wanted = delta;
    // Keep the content covering the window; content smaller than the window sits at its top left.
    auto clampAxis = [](float cMin, float cMax, float vMin, float vMax, float d, bool topFirst) {
        const float size = cMax - cMin, window = vMax - vMin;
        if (size <= window) return topFirst ? vMax - cMax : vMin - cMin;
        // Content from -50 to 150 in a window from 0 to 100 may move by -50 to 50.
        return std::clamp(d, vMax - cMax, vMin - cMin);
    };
    delta.x = clampAxis(c.min.x, c.max.x, view.min.x, view.max.x, delta.x, false);
    delta.y = clampAxis(c.min.y, c.max.y, view.min.y, view.max.y, delta.y, true);
    // The clamp can return a correction even for a zero move, and a locked axis must not take it.
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x != 0 || delta.y != 0) {
        RectTransform* rt = content.get();
        rt->setAnchoredPosition(rt->anchoredPosition() + delta);
        onValueChanged.invoke(normalizedPosition());
    }
    return wanted - delta;
}

Vector2 ScrollRect::normalizedPosition() const {
    UiRect c, view;
    if (!bounds(c, view)) return {0, 0};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content 300 wide in a window of 100, starting 50 left of it, gives 50 / 200 = 0.25.
        return cSize <= vSize ? 0.0f : std::clamp((vMin - cMin) / (cSize - vSize), 0.0f, 1.0f);
    };
    return {axis(c.min.x, c.width(), view.min.x, view.width()),
            axis(c.min.y, c.height(), view.min.y, view.height())};
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
    UiRect c, view;
    if (!bounds(c, view)) return;
    p = glm::clamp(p, Vector2(0, 0), Vector2(1, 1));
    const Vector2 wantMin = view.min - p * (c.size() - view.size());
    moveContent(wantMin - c.min);
}

void ScrollRect::beginDrag() {
    m_dragging = true;
    // Touching gliding content stops it.
    m_velocity = {0, 0};
}

void ScrollRect::drag(Vector2 screenDelta) {
    if (!m_dragging) return;
    const UiFrame f = RectTransform::frameOf(gameObject());
    // The column lengths are pixels per local unit: at scale 2, a drag of 30 pixels moves 15
    // units.
    const float sx = glm::length(glm::vec2(f.toScreen[0])), sy = glm::length(glm::vec2(f.toScreen[1]));
    if (sx <= 0 || sy <= 0) return;
    const Vector2 local{screenDelta.x / sx, screenDelta.y / sy};
    moveContent(local);
    // A short memory of the finger's speed, for the glide.
    const float dt = Time::unscaledDeltaTime();
    // Half old and half new: from rest, two steps at 1000 units per second give 500, then 750.
    if (dt > 0) m_velocity = glm::mix(m_velocity, local / dt, 0.5f);
}

void ScrollRect::endDrag() {
    m_dragging = false;
    if (!inertia) m_velocity = {0, 0};
}

void ScrollRect::Update() {
    if (m_dragging || (m_velocity.x == 0 && m_velocity.y == 0)) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 refused = moveContent(m_velocity * dt);
    if (refused.x != 0) m_velocity.x = 0;
    if (refused.y != 0) m_velocity.y = 0;
    // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000
    // falls to 135 after one second.
    m_velocity *= std::pow(decelerationRate, dt);
    // Decay alone would only creep towards zero.
    if (glm::length(m_velocity) < 1.0f) m_velocity = {0, 0};
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {0, 0};
}

}  // namespace te
