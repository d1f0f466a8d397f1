#pragma once
#include <string>
#include <string_view>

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
    /// The smallest fraction of fontSize the label shrinks to so that no word breaks and its lines
    /// stay inside the rectangle; 1 keeps the authored size whatever the text.
    float minFontScale = 0.7f;

    const std::string& text() const { return m_text; }
    void setText(std::string t) { m_text = std::move(t); }

    /// The lines for this label's current rectangle (cached while nothing changes).
    const TextLayout& layout() const;
    /// The lines for a rectangle of `size`, shrunk to fit it as minFontScale allows.
    const TextLayout& layoutFor(Vector2 size) const;

    /// Whether `lay` (of `text`, `width` wide) keeps every word whole: a word between spaces must fit
    /// the width; a run of Chinese, Japanese or Korean may wrap between any two letters, but never
    /// leaves one letter alone on a line ("スキッ" over "プ").
    static bool keepsWordsWhole(std::string_view text, const TextLayout& lay, float width);

    void populate(UiDrawList& out, const UiFrame& frame, float alpha) const override;

private:
    std::string m_text;
    // Layout cache and what it was made from.
    mutable TextLayout m_layout;
    mutable std::string m_layoutText;
    mutable Vector2 m_layoutBox{-1, -1};
    mutable float m_layoutSize = -1, m_layoutSpacing = -1, m_layoutMinScale = -1;
    mutable bool m_layoutWrap = false;
};

}  // namespace te
