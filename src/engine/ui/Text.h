#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace te {

class Font;

/// Where lines sit in the rectangle.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// A text label: font size in reference units, colour, alignment, line breaks and word wrapping
/// in its rectangle, and the inline coin icon "<sprite=0>". Text does not stop presses by default.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    float fontSize = 36.0f;
    TextAlign alignment = TextAlign::TopLeft;
    /// Wrap at spaces when a line is wider than the rectangle.
    bool wordWrap = true;
    /// Multiplies the distance between baselines.
    float lineSpacing = 1.0f;

    const std::string& text() const { return m_text; }
    void setText(std::string t) { m_text = std::move(t); }

    /// The lines for this label's current rectangle (cached while nothing changes).
    const TextLayout& layout() const;
    /// The lines for a given width.
    const TextLayout& layoutFor(float width) const;

    void populate(UiDrawList& out, const UiFrame& frame, float alpha) const override;

private:
    std::string m_text;
    // Layout cache and what it was made from.
    mutable TextLayout m_layout;
    mutable std::string m_layoutText;
    mutable float m_layoutWidth = -1, m_layoutSize = -1, m_layoutSpacing = -1;
    mutable bool m_layoutWrap = false;
};

}  // namespace te
