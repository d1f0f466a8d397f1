#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace te {

namespace {

// Steps of the shrinking, as fractions of the authored size.
constexpr float kFitStep = 0.05f;

// Scripts written without spaces start at U+2E80; every lead byte from 0xE2 on may be one.
bool mayBeCjk(std::string_view word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xE2; });
}

// Letters that may wrap anywhere: Chinese and Japanese (and symbols beyond). Korean puts spaces
// between its words, which keep whole like Latin ones.
bool isCjk(char32_t cp) {
    const bool hangul = (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x3130 && cp <= 0x318F);
    return cp >= 0x2E80 && !hangul;
}

// Whether every word keeps whole and the lines keep inside `box`. One line never overflows upwards:
// many labels are drawn in boxes a little lower than their line.
bool fits(std::string_view text, const TextLayout& lay, Vector2 box, bool wrap) {
    if (box.x <= 0) return true;
    if (!wrap) return lay.width <= box.x + 0.5f;
    if (lay.lines.size() > 1 && lay.height() > box.y + 0.5f) return false;
    return Text::keepsWordsWhole(text, lay, box.x);
}

}  // namespace

const TextLayout& Text::layout() const {
    return layoutFor(RectTransform::frameOf(gameObject()).rect.size());
}

const TextLayout& Text::layoutFor(Vector2 box) const {
    if (box != m_layoutBox || fontSize != m_layoutSize || lineSpacing != m_layoutSpacing ||
        wordWrap != m_layoutWrap || minFontScale != m_layoutMinScale || m_text != m_layoutText) {
        const Font& font = Font::defaultFont();
        // The authored size when it fits, else the largest step down that does, else the smallest.
        for (float scale = 1.0f;; scale -= kFitStep) {
            const float last = std::min(1.0f, minFontScale);
            const bool smallest = scale <= last + 1e-4f;
            if (smallest) scale = last;
            m_layout = TextLayout::build(font, m_text, fontSize * scale, box.x, wordWrap, lineSpacing);
            if (smallest || fits(m_text, m_layout, box, wordWrap)) break;
        }
        m_layoutText = m_text;
        m_layoutBox = box;
        m_layoutSize = fontSize;
        m_layoutSpacing = lineSpacing;
        m_layoutWrap = wordWrap;
        m_layoutMinScale = minFontScale;
    }
    return m_layout;
}

bool Text::keepsWordsWhole(std::string_view text, const TextLayout& lay, float width) {
    const Font& font = Font::defaultFont();
    bool cjk = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (mayBeCjk(word)) {
            const TextLayout one = TextLayout::build(font, word, lay.fontSize, 0, false);
            const bool has = std::any_of(one.lines[0].glyphs.begin(), one.lines[0].glyphs.end(),
                                         [](const TextLayout::Glyph& g) { return isCjk(g.cp); });
            cjk = cjk || has;
            if (has) continue;  // wraps between letters
            if (one.width > width + 0.5f) return false;
            continue;
        }
        if (TextLayout::build(font, word, lay.fontSize, 0, false).width > width + 0.5f) return false;
    }
    if (!cjk || lay.lines.size() < 2) return true;
    // A letter alone on a line is a word torn apart.
    for (const TextLayout::Line& line : lay.lines) {
        auto letter = [](const TextLayout::Glyph& g) { return g.cp != ' ' && g.cp != '\t'; };
        const auto first = std::find_if(line.glyphs.begin(), line.glyphs.end(), letter);
        if (first != line.glyphs.end() && isCjk(first->cp) &&
            std::count_if(line.glyphs.begin(), line.glyphs.end(), letter) == 1)
            return false;
    }
    return true;
}

void Text::populate(UiDrawList& out, const UiFrame& frame, float alpha) const {
    const Color c = drawColor(alpha);
    if (c.a <= 0.0f || m_text.empty()) return;
    const Font& font = Font::defaultFont();
    const TextLayout& lay = layoutFor(frame.rect.size());
    const UiRect& r = frame.rect;
    const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;  // 0 top, 1 middle, 2 bottom
    float top = r.max.y;
    if (row == 1) top = r.center().y + lay.height() * 0.5f;
    if (row == 2) top = r.min.y + lay.height();
    const float s = lay.scale;
    const Color coinColor(1, 1, 1, c.a);  // the coin keeps its own colours
    for (size_t li = 0; li < lay.lines.size(); ++li) {
        const TextLayout::Line& line = lay.lines[li];
        float left = r.min.x;
        if (col == 1) left = r.center().x - line.width * 0.5f;
        if (col == 2) left = r.max.x - line.width;
        const float baseline = top - lay.ascent - lay.lineHeight * static_cast<float>(li);
        for (const TextLayout::Glyph& g : line.glyphs) {
            const float x = left + g.x;
            if (g.sprite >= 0) {
                const float side = lay.spriteSize();
                const float x0 = x + side * 0.05f, y0 = baseline - lay.fontSize * 0.1f;
                const Font::Glyph& cg = font.coin();
                const Vector2 corners[4] = {frame.screenPoint({x0, y0}), frame.screenPoint({x0 + side, y0}),
                                            frame.screenPoint({x0 + side, y0 + side}),
                                            frame.screenPoint({x0, y0 + side})};
                const Vector2 uvs[4] = {{cg.u0, cg.v1}, {cg.u1, cg.v1}, {cg.u1, cg.v0}, {cg.u0, cg.v0}};
                out.addQuad(corners, uvs, coinColor, nullptr);
                continue;
            }
            const Font::Glyph& fg = font.glyph(g.cp == '\t' ? U' ' : g.cp);
            if (fg.xoff2 <= fg.xoff) continue;  // blanks draw nothing
            const float x0 = x + fg.xoff * s, x1 = x + fg.xoff2 * s;
            const float yTop = baseline - fg.yoff * s, yBottom = baseline - fg.yoff2 * s;
            const Vector2 corners[4] = {frame.screenPoint({x0, yBottom}), frame.screenPoint({x1, yBottom}),
                                        frame.screenPoint({x1, yTop}), frame.screenPoint({x0, yTop})};
            const Vector2 uvs[4] = {{fg.u0, fg.v1}, {fg.u1, fg.v1}, {fg.u1, fg.v0}, {fg.u0, fg.v0}};
            out.addQuad(corners, uvs, c, nullptr);
        }
    }
}

}  // namespace te
