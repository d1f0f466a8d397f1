/*
 * Checks how a string becomes positioned lines of glyphs, and what the font supplies for that.
 * Each layout test builds a TextLayout from a font, a string, a size and a width limit, then reads
 * back its lines, widths and glyphs. Expected line breaks are compared as text, while limits are
 * mostly measured from the font itself rather than written as pixel counts. The last tests cover a
 * font file that cannot be opened and characters supplied by fallback fonts.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace te;

namespace {
// Rebuilds each line's string from the layout, so a comparison shows both where lines broke and
// which characters stayed. Spaces at a wrap remain in the text; newlines do not.
std::vector<std::string> lineTexts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(line.text());
    return out;
}
using Lines = std::vector<std::string>;
}  // namespace

TEST(TextLayout, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    const Font& font = Font::defaultFont();
    // A font that failed to load still produces a layout, so stop here before its substitute
    // widths make the wrapping cases fail misleadingly.
    ASSERT_TRUE(font.loaded()) << font.error();
    // A width of 0 sets no limit, so this is the natural width. Cases pass w + 1 to leave a pixel
    // of slack against rounding.
    const float w = TextLayout::build(font, "HOLD TO", 40, 0).width;  // two words fit exactly
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool wrap;
        Lines expect;
    };
    const Case cases[] = {
        {"empty", "", 0, true, {""}},
        {"newlines only", "a\nb\n\nc", 0, true, {"a", "b", "", "c"}},
        {"carriage returns vanish", "a\r\nb", 0, true, {"a", "b"}},
        {"no wrap without width", "HOLD TO SPEED UP", 0, true, {"HOLD TO SPEED UP"}},
        {"wrap at the last space that fits", "HOLD TO HOLD TO", w + 1, true, {"HOLD TO ", "HOLD TO"}},
        {"no leading blank after a wrap", "HOLD TO     SPEED", w + 1, true, {"HOLD TO     ", "SPEED"}},
        {"wrapping off", "HOLD TO SPEED UP", w + 1, false, {"HOLD TO SPEED UP"}},
        {"long word breaks between letters", "ABCDEFGHIJ", 60, true, {"AB", "CD", "EF", "GH", "IJ"}},
        {"newline inside wrapping", "HOLD\nTO HOLD TO", w + 1, true, {"HOLD", "TO HOLD ", "TO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout l = TextLayout::build(font, c.text, 40, c.width, c.wrap);
        EXPECT_EQ(lineTexts(l), c.expect);
        for (const auto& line : l.lines) {
            // The bound holds only when wrapping is active. "HOLD TO     " passes it because its
            // trailing spaces are kept as text but not measured.
            if (c.wrap && c.width > 0) {
                EXPECT_LE(line.width, c.width);
            }
        }
    }
}

TEST(TextLayout, TrailingSpacesDoNotCountTowardsTheWidth) {
    const Font& font = Font::defaultFont();
    const TextLayout a = TextLayout::build(font, "SPEED", 40, 0);
    const TextLayout b = TextLayout::build(font, "SPEED   ", 40, 0);
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_FLOAT_EQ(a.lines[0].width, b.lines[0].width);
}

TEST(TextLayout, CoinMarkupIsOneGlyphAndOtherMarkupStaysText) {
    const Font& font = Font::defaultFont();
    struct Case {
        const char* text;
        int sprites;
        Lines expect;
    };
    const Case cases[] = {
        {"<sprite=0>250", 1, {"<sprite=0>250"}},
        {"x2 <sprite=0>1.5K\n<sprite=0><sprite=0>", 3, {"x2 <sprite=0>1.5K", "<sprite=0><sprite=0>"}},
        {"<sprite=1>5", 0, {"<sprite=1>5"}},                    // only the coin exists
        {"<sprite=>5 <sprite=0", 0, {"<sprite=>5 <sprite=0"}},  // broken markup is shown as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout l = TextLayout::build(font, c.text, 40, 0);
        EXPECT_EQ(l.spriteCount(), c.sprites);
        EXPECT_EQ(lineTexts(l), c.expect);
    }
    // The coin takes about a letter-sized square and moves the amount to its right.
    const TextLayout l = TextLayout::build(font, "<sprite=0>7", 40, 0);
    // Ten characters of markup collapse into one glyph, and the digit makes two.
    ASSERT_EQ(l.lines[0].glyphs.size(), 2u);
    EXPECT_EQ(l.lines[0].glyphs[0].sprite, 0);
    EXPECT_GT(l.lines[0].glyphs[1].x, l.spriteSize());
    // At font size 40 the coin's side is 0.9 of the size: 36.
    EXPECT_NEAR(l.spriteSize(), 36, 1e-3);
}

TEST(TextLayout, LinesStackByLineHeightAndBadUtf8IsReplaced) {
    const Font& font = Font::defaultFont();
    const TextLayout l = TextLayout::build(font, "a\nb\nc", 30, 0, true, 1.5f);
    EXPECT_EQ(l.lines.size(), 3u);
    EXPECT_NEAR(l.height(), 3 * l.lineHeight, 1e-4);
    EXPECT_GE(l.lineHeight, 30 * 1.5f - 1e-3f);
    // 0xff can never occur in UTF-8 and 0xc3 lacks its second byte. Each becomes its own
    // replacement character, giving o, k and two more: four glyphs.
    const TextLayout bad = TextLayout::build(font, "ok\xff\xc3", 30, 0);
    ASSERT_EQ(bad.lines[0].glyphs.size(), 4u);
    EXPECT_EQ(bad.lines[0].glyphs[2].cp, U'\uFFFD');
    EXPECT_EQ(TextLayout::build(font, "\xc3\xa9t\xc3\xa9", 30, 0).lines[0].text(), "\xc3\xa9t\xc3\xa9");
}

TEST(Font, MissingFileStillLaysOutWithBoxes) {
    Font f("/nonexistent/font.ttf");
    EXPECT_FALSE(f.loaded());
    EXPECT_NE(f.error().find("/nonexistent/font.ttf"), std::string::npos);
    // Two lines show that the substitute boxes have a width, so wrapping at 60 still works.
    const TextLayout l = TextLayout::build(f, "ab cd", 48, 60);
    EXPECT_EQ(l.lines.size(), 2u);
}

// What DejaVu lacks comes from the fallbacks: CJK from WenQuanYi, the notifications' emoji from
// Symbola; a code point no font has is the question mark.
TEST(Font, CjkAndEmojiComeFromTheFallbackFonts) {
    const Font& font = Font::defaultFont();
    ASSERT_TRUE(font.loaded()) << font.error();
    for (char32_t cp : {U'\u4E2D', U'\u30B9', U'\U0001F697', U'\U0001F4A8', U'\U0001F381'}) {
        SCOPED_TRACE(static_cast<uint32_t>(cp));
        EXPECT_TRUE(font.hasGlyph(cp));
    }
    // A private-use code point, which standard fonts leave without a glyph.
    EXPECT_FALSE(font.hasGlyph(U'\U0010FFFD'));
}
