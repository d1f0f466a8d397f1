#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace te {

/// A scroll list: dragging anywhere inside it moves its content (a direct child, usually larger
/// than this rectangle) along the allowed axes, kept inside the rectangle; after the release the
/// content glides on and slows down. A press that becomes a drag clicks nothing. Put a RectMask on
/// the same object to cut the content to the window.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    /// Glide after the release.
    bool inertia = true;
    /// Share of the gliding speed kept after one second.
    float decelerationRate = 0.135f;
    /// Raised with normalizedPosition() whenever the content moves.
    Event<Vector2> onValueChanged;

    /// Where the content is: 0 to 1 per axis (x: 0 at the left end, y: 0 at the bottom end).
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    /// Gliding speed in reference units per second.
    Vector2 velocity() const { return m_velocity; }
    void stopMovement() { m_velocity = {0, 0}; }
    bool isDragging() const { return m_dragging; }

    /// Entry points of the UI system (also handy for tests).
    void beginDrag();
    void drag(Vector2 screenDelta);
    void endDrag();

    void Update() override;
    void OnDisable() override;

private:
    /// The content's bounds in this rectangle's units, and this rectangle.
    bool bounds(UiRect& content, UiRect& view) const;
    /// Moves the content by a local offset, kept inside; returns the part of the move refused.
    Vector2 moveContent(Vector2 delta);
    Vector2 m_velocity{0, 0};
    bool m_dragging = false;
};

}  // namespace te
