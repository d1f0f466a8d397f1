#pragma once
// The root of a screen layer. Its rectangle is the whole screen in reference units: a 540 x 960
// reference layout is scaled by the largest factor at which it still fits on the screen, and the
// canvas grows along the other axis, so stretched widgets reach the screen's edges.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace te {

class Canvas : public Component {
public:
    /// Canvases draw in ascending sortOrder, then in creation order; higher ones are hit first.
    int sortOrder = 0;
    /// The reference resolution that layouts are authored in.
    Vector2 referenceResolution{540, 960};

    /// Screen pixels per reference unit for the current screen size.
    float scaleFactor() const;
    /// The canvas's rectangle in reference units (origin bottom left) mapped to the screen.
    UiFrame rootFrame() const;
    /// Order of creation, to keep equal sortOrders stable.
    uint64_t creationIndex() const { return m_creationIndex; }

    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t m_creationIndex = 0;
};

}  // namespace te
