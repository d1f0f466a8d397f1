#pragma once
// Layout of a widget: a rectangle placed by anchors in its parent's rectangle, the usual way of
// game-engine UIs. The anchored position is the transform's local position (x, y), so position
// and scale tweens of the transform move and scale widgets too; the local rotation's turn about z
// rotates them.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {

/// An axis-aligned rectangle in some widget's local units.
struct UiRect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The part shared with `o`: an empty rectangle (at the nearest corner) when they do not meet.
    UiRect intersection(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
};

/// Where a widget is: its local rectangle and the matrix from its local units to screen pixels
/// (origin bottom left, y up).
struct UiFrame {
    glm::mat3 toScreen{1.0f};
    UiRect rect;
    /// A local point in screen pixels.
    Vector2 screenPoint(Vector2 local) const;
    /// The screen-space bounding box of the rectangle.
    UiRect screenBounds() const;
    /// Whether a screen point lies inside the (possibly rotated) rectangle.
    bool containsScreenPoint(Vector2 screen) const;
};

class RectTransform : public Component {
public:
    /// Anchors in the parent's rectangle, 0 to 1 (equal min and max: a fixed-size widget).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the rectangle that the anchored position places, 0 to 1.
    Vector2 pivot{0.5f, 0.5f};
    /// Size added to the anchors' span, in reference units (the full size for fixed anchors).
    Vector2 sizeDelta{100, 100};

    /// Offset of the pivot from the anchors' reference point (the transform's local x, y).
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    /// Fills the parent: anchors 0 to 1, no size change, no offset.
    void stretch();
    /// Fixed anchors and pivot at one point of the parent, with a size and an offset.
    void place(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});

    /// The child frame of a widget inside its parent's frame; rt may be null (an object without a
    /// RectTransform fills its parent and is moved by its transform only).
    static UiFrame childFrame(const UiFrame& parent, const GameObject& go, const RectTransform* rt);
    /// The frame of any object under a Canvas, computed up the hierarchy; the screen's frame when
    /// there is no canvas above it.
    static UiFrame frameOf(const GameObject& go);
    /// This widget's frame.
    UiFrame frame() const { return frameOf(gameObject()); }
    /// Where the pivot is on the screen, in pixels.
    Vector2 screenPosition() const { return frame().screenPoint({0, 0}); }
    /// Moves the widget so that its pivot lands on a screen point (e.g. a coin flying to a label).
    void setScreenPosition(Vector2 screen);
};

}  // namespace te
