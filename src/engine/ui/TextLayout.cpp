/*
 * Breaks UTF-8 text into lines and gives each glyph a pen position. build first turns the text
 * into a flat list of items (letters, coin icons, line breaks) with scaled advances, then moves
 * them one by one into the current line, closing it at a break or when the next item no longer
 * fits. Positions start from 0 on each line and ignore alignment, which is left to the code that
 * draws.
 */
#include "engine/ui/TextLayout.h"

#include <charconv>

#include "engine/ui/Font.h"

namespace te {

namespace {

// One unit of input before line breaking. A coin has cp 0 and sprite 0; a line break has newline
// set and no advance, and never becomes a glyph.
struct Item {
    char32_t cp = 0;
    int sprite = -1;
    float advance = 0;
    bool newline = false;
    bool space() const { return cp == ' ' || cp == '\t'; }
};

// Decodes one UTF-8 sequence at s[i]; bad bytes give U+FFFD and advance by one.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // n is the number of continuation bytes, each adding six bits. E2 82 AC gives n = 2 and cp =
    // 2, then 0x82, then 0x20AC, and i moves on by 3.
    size_t n = 0;
    char32_t cp = 0;
    if ((b >> 5) == 6) {
        n = 1, cp = b & 0x1F;
    } else if ((b >> 4) == 14) {
        n = 2, cp = b & 0x0F;
    } else if ((b >> 3) == 30) {
        n = 3, cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + n is the index of the last byte needed, so a sequence cut off by the end of the text is
    // caught before it is read.
    if (i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += n + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "<sprite=N>" at s[i]: returns N and the markup's length, or -1.
int parseSprite(std::string_view s, size_t i, size_t& length) {
    constexpr std::string_view kOpen = "<sprite=";
    if (s.compare(i, kOpen.size(), kOpen) != 0) return -1;
    const size_t start = i + kOpen.size();
    const size_t close = s.find('>', start);
    // The number must be one to four characters long; the parse below must then use all of them,
    // so "<sprite=1x>" stays plain text.
    if (close == std::string_view::npos || close == start || close - start > 4) return -1;
    int n = -1;
    auto [end, ec] = std::from_chars(s.data() + start, s.data() + close, n);
    if (ec != std::errc() || end != s.data() + close || n < 0) return -1;
    // For "<sprite=0>" at i = 0, close is 9 and the length is 10, which takes the caller just past
    // the '>'.
    length = close - i + 1;
    return n;
}

}  // namespace

// Trailing spaces are still among the glyphs and come back too, but a carriage return was dropped
// by build and a bad byte returns as U+FFFD.
std::string TextLayout::Line::text() const {
    std::string out;
    for (const Glyph& g : glyphs) {
        if (g.sprite >= 0)
            out += "<sprite=" + std::to_string(g.sprite) + ">";
        else
            appendUtf8(out, g.cp);
    }
    return out;
}

int TextLayout::spriteCount() const {
    int n = 0;
    for (const Line& l : lines)
        for (const Glyph& g : l.glyphs) n += g.sprite >= 0 ? 1 : 0;
    return n;
}

TextLayout TextLayout::build(const Font& font, std::string_view text, float fontSize, float maxWidth,
                             bool wrap, float lineSpacing) {
    TextLayout out;
    out.fontSize = fontSize;
    out.scale = fontSize / font.bakeSize();
    out.ascent = font.ascent() * out.scale;
    out.lineHeight = (font.ascent() + font.descent() + font.lineGap()) * out.scale * lineSpacing;
    const float spriteAdvance = out.spriteSize() * 1.1f;

    std::vector<Item> items;
    for (size_t i = 0; i < text.size();) {
        size_t len = 0;
        if (text[i] == '<') {
            const int n = parseSprite(text, i, len);
            if (n == 0) {
                // Only the coin exists; other indices stay as written, which shows the mistake.
                items.push_back({0, 0, spriteAdvance});
                i += len;
                continue;
            }
        }
        const char32_t cp = decodeUtf8(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            items.push_back({0, -1, 0, true});
            continue;
        }
        items.push_back({cp, -1, font.glyph(cp == '\t' ? U' ' : cp).advance * out.scale});
    }

    const bool wrapping = wrap && maxWidth > 0;
    std::vector<Item> cur, rest;
    float curWidth = 0;
    auto sumWidth = [](const std::vector<Item>& v) {
        float w = 0;
        for (const Item& it : v) w += it.advance;
        return w;
    };
    auto finish = [&](std::vector<Item>& v) {
        Line line;
        float x = 0;
        // Trailing blanks keep their glyphs and positions but do not count in the width, so right
        // and centre alignment go by the visible text. A line of blanks alone has end = 0 and
        // keeps width 0.
        size_t end = v.size();
        while (end > 0 && v[end - 1].space()) --end;
        for (size_t k = 0; k < v.size(); ++k) {
            line.glyphs.push_back({v[k].cp, v[k].sprite, x, v[k].advance});
            x += v[k].advance;
            if (k + 1 == end) line.width = x;
        }
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
        v.clear();
    };
    bool wrappedLine = false;
    for (const Item& item : items) {
        if (item.newline) {
            finish(cur);
            curWidth = 0;
            wrappedLine = false;
            continue;
        }
        // Blanks never start a wrap; they may hang past the edge. With advances of 10 and a width
        // of 50, "ab cdef" overflows at 'e': "ab " is closed, "cd" moves down with width 20, and
        // 'e' follows it. If the moved word still does not fit, a second pass breaks inside it. An
        // empty line ends the loop, so a glyph wider than maxWidth gets a line of its own.
        while (wrapping && !item.space() && !cur.empty() && curWidth + item.advance > maxWidth + 1e-3f) {
            size_t s = cur.size();
            while (s > 0 && !cur[s - 1].space()) --s;
            if (s > 0) {
                // Break at the last space; the word after it moves down.
                rest.assign(cur.begin() + static_cast<ptrdiff_t>(s), cur.end());
                cur.resize(s);
            } else {
                rest.clear();
            }
            finish(cur);
            cur.swap(rest);
            curWidth = sumWidth(cur);
            wrappedLine = true;
        }
        if (item.space() && cur.empty() && wrappedLine) continue;  // no leading blank on a wrapped line
        cur.push_back(item);
        curWidth += item.advance;
    }
    // Runs even with nothing pending, so empty text has one empty line and a final "\n" adds
    // another, both counted by height().
    finish(cur);
    return out;
}

}  // namespace te
