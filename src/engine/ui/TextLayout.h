#pragma once
// Lines and glyph positions of a text in a given width: explicit line breaks ("\n"), word wrapping
// at spaces (a word wider than the line breaks between letters), and the inline icon markup
// "<sprite=N>" (N = 0 is the coin) laid out as one glyph.
#include <string>
#include <string_view>
#include <vector>

namespace te {

class Font;

struct TextLayout {
    struct Glyph {
        char32_t cp = 0;  ///< the code point; 0 for an icon
        int sprite = -1;  ///< icon index, or -1 for a letter
        float x = 0;      ///< pen position from the line's left edge
        float advance = 0;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0;  ///< without trailing spaces
        /// The line's text, icons written back as their markup.
        std::string text() const;
    };

    std::vector<Line> lines;
    float scale = 1;  ///< font units to layout units (fontSize / the font's baked size)
    float fontSize = 0;
    float lineHeight = 0;  ///< baseline to baseline
    float ascent = 0;      ///< top of a line to its baseline
    float width = 0;       ///< widest line
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
    /// Side of an inline icon's square.
    float spriteSize() const { return fontSize * 0.9f; }
    int spriteCount() const;

    /// Lays text out; maxWidth <= 0 or wrap false means lines only break at "\n".
    static TextLayout build(const Font& font, std::string_view text, float fontSize, float maxWidth,
                            bool wrap = true, float lineSpacing = 1.0f);
};

}  // namespace te
