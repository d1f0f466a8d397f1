#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace te {

namespace {

// Steps of the shrinking, as fractions of the authored size.
constexpr float kFitStep = 0.05f;

// Whether every word keeps whole on its line and the lines keep inside `box`. One line never
// overflows upwards: many labels are drawn in boxes a little lower than their line.
bool fits(const Font& font, std::string_view text, const TextLayout& lay, Vector2 box, bool wrap) {
    if (box.x <= 0) return true;
    if (!wrap) return lay.width <= box.x + 0.5f;
    if (lay.lines.size() > 1 && lay.height() > box.y + 0.5f) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start &&
            TextLayout::build(font, text.substr(start, end - start), lay.fontSize, 0, false).width >
                box.x + 0.5f)
            return false;
        start = end + 1;
    }
    return true;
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
            if (smallest || fits(font, m_text, m_layout, box, wordWrap)) break;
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
