#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"

namespace te {

class UiDrawList;

/// Base of the widgets that draw: a colour, and whether presses stop on it.
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Presses on a raycast target stop there (and go to its button or toggle, if any).
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    /// Multiplies the colour; a button or toggle sets it for its pressed and disabled looks.
    Color tint = Color::white();

    /// Adds this widget's quads for its frame; `alpha` is the product of the groups above it.
    virtual void populate(UiDrawList& out, const UiFrame& frame, float alpha) const = 0;

protected:
    /// The colour to draw with: colour × tint, alpha × groups.
    Color drawColor(float groupAlpha) const;
};

}  // namespace te
