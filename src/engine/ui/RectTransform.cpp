/*
 * Computes where widgets lie by composing frames from a canvas, or from the whole screen, down the
 * parent chain. childFrame() does one step of layout, frameOf() repeats it for the ancestors, and
 * setScreenPosition() runs the same arithmetic backwards. Frames are computed on demand and not
 * stored, so changes to anchors or transforms show in the next call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"

namespace te {

Vector2 UiFrame::screenPoint(Vector2 local) const {
    // The third component of 1 lets the matrix's translation take effect.
    const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

UiRect UiFrame::screenBounds() const {
    const Vector2 c[4] = {screenPoint(rect.min), screenPoint({rect.max.x, rect.min.y}), screenPoint(rect.max),
                          screenPoint({rect.min.x, rect.max.y})};
    // Starting from a real corner keeps the origin out of the box when the widget lies elsewhere.
    UiRect r{c[0], c[0]};
    for (const Vector2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool UiFrame::containsScreenPoint(Vector2 screen) const {
    // A widget scaled to nothing cannot be hit (and its matrix has no inverse).
    const float det = glm::determinant(toScreen);
    if (std::fabs(det) < 1e-12f) return false;
    // Testing in local units keeps the check exact for a turned widget, where screenBounds() would
    // also accept the empty corners of the box.
    const glm::vec3 local = glm::inverse(toScreen) * glm::vec3(screen, 1.0f);
    return rect.contains({local.x, local.y});
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    const Vector3& old = transform().localPosition();
    // Layout uses x and y only, so z is carried over.
    transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

void RectTransform::place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

namespace {

// Translation, turn about z and scale of a transform, as a 2D affine matrix.
glm::mat3 localMatrix(const Transform& t, Vector2 translation) {
    // The turn is read from where the rotation sends the x axis, as the layout is flat.
    const Vector3 x = t.localRotation() * Vector3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), s = std::sin(angle);
    const Vector3& sc = t.localScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * sc.x, s * sc.x, 0);
    m[1] = glm::vec3(-s * sc.y, c * sc.y, 0);
    m[2] = glm::vec3(translation, 1);
    return m;
}

}  // namespace

UiFrame RectTransform::childFrame(const UiFrame& parent, const GameObject& go, const RectTransform* rt) {
    const Transform& t = go.transform();
    const Vector2 local{t.localPosition().x, t.localPosition().y};
    UiFrame f;
    // The parent's rectangle is kept in size and position, so scale and rotation act about the
    // parent's local origin.
    if (!rt) {
        f.rect = parent.rect;
        f.toScreen = parent.toScreen * localMatrix(t, local);
        return f;
    }
    const Vector2 psize = parent.rect.size();
    const Vector2 aMin = parent.rect.min + rt->anchorMin * psize;
    const Vector2 aMax = parent.rect.min + rt->anchorMax * psize;
    // In a parent 800 wide starting at 0, anchors and pivot of 0.5, a size delta of 100 and a
    // local x of 20 give a width of 100 and a pivot at 420, so the widget spans 370 to 470.
    const Vector2 size = aMax - aMin + rt->sizeDelta;
    const Vector2 pivotPos = aMin + (aMax - aMin) * rt->pivot + local;
    // The rectangle is laid out around its pivot at local (0, 0). Scale and rotation therefore act
    // about the pivot, and screenPosition() can simply map the origin.
    f.rect.min = -rt->pivot * size;
    f.rect.max = (Vector2(1, 1) - rt->pivot) * size;
    f.toScreen = parent.toScreen * localMatrix(t, pivotPos);
    return f;
}

void RectTransform::setScreenPosition(Vector2 screen) {
    const Transform* parent = transform().parent();
    UiFrame pf;
    if (parent) {
        pf = frameOf(parent->gameObject());
    } else {
        pf.rect.max = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    if (std::fabs(glm::determinant(pf.toScreen)) < 1e-12f) return;  // a parent scaled to nothing
    const glm::vec3 local = glm::inverse(pf.toScreen) * glm::vec3(screen, 1.0f);
    const Vector2 psize = pf.rect.size();
    const Vector2 aMin = pf.rect.min + anchorMin * psize, aMax = pf.rect.min + anchorMax * psize;
    // Subtracts the anchor reference point that childFrame() adds. In the 800 wide example, a
    // target of 420 in parent units gives an offset of 20.
    setAnchoredPosition(Vector2(local.x, local.y) - (aMin + (aMax - aMin) * pivot));
}

UiFrame RectTransform::frameOf(const GameObject& go) {
    // Walk up to the nearest canvas, then compose the frames back down.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        // The canvas object itself stays out of the chain, because rootFrame() stands for it;
        // asking for the canvas's own frame returns that directly.
        if ((canvas = g.getComponent<Canvas>())) break;
        chain.push_back(&g);
    }
    UiFrame f;
    if (canvas) {
        f = canvas->rootFrame();
    } else {
        f.rect.max = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    // Outermost first, since each step needs its parent's finished frame.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        f = childFrame(f, **it, (*it)->getComponent<RectTransform>());
    return f;
}

}  // namespace te
