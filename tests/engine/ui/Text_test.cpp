#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/Font.h"

using namespace te;

// A label keeps its authored size while its words fit; otherwise it shrinks step by step until no
// word breaks and its lines stay in the box, but never below minFontScale, where words break again.
TEST(Text, ShrinksToFitItsBoxDownToItsSmallestScale) {
    const Font& font = Font::defaultFont();
    ASSERT_TRUE(font.loaded()) << font.error();
    const float word = TextLayout::build(font, "ÜBERSPRINGEN", 40, 0, false).width;
    const float two = TextLayout::build(font, "SKIP SKIP", 40, 0, false).width;
    const float skipJa = TextLayout::build(font, "スキップ", 40, 0, false).width;
    const float kana = TextLayout::build(font, "あ", 40, 0, false).width;
    struct Case {
        const char* name;
        const char* text;
        Vector2 box;
        bool wrap;
        float minSize, maxSize;  ///< where the chosen size must lie
        size_t lines;
    };
    const Case cases[] = {
        {"fits as authored", "ÜBERSPRINGEN", {word + 2, 50}, true, 40, 40, 1},
        {"a word a little too wide shrinks", "ÜBERSPRINGEN", {word * 0.85f, 50}, true, 28, 34.01f, 1},
        {"far too wide: the smallest size, broken", "ÜBERSPRINGEN", {word * 0.4f, 50}, true, 28, 28, 2},
        {"one line without wrapping", "ÜBERSPRINGEN", {word * 0.9f, 50}, false, 28, 36.01f, 1},
        {"lines too tall for the box", "SKIP SKIP SKIP SKIP", {two + 2, 50}, true, 28, 28, 2},
        {"lines that fit the box", "SKIP SKIP SKIP SKIP", {two + 2, 200}, true, 40, 40, 2},
        // Japanese wraps between letters, but a letter left alone on a line is a torn word.
        {"a Japanese word shrinks rather than leave its last letter alone",
         "スキップ",
         {skipJa * 0.9f, 50},
         true,
         28,
         36.01f,
         1},
        {"a Japanese sentence wraps at its authored size",
         "ゲームの遊ばれ方の分析にデータを使用します",
         {kana * 8 + 1, 200},
         true,
         40,
         40,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text t;
        t.fontSize = 40;
        t.wordWrap = c.wrap;
        t.setText(c.text);
        const TextLayout& lay = t.layoutFor(c.box);
        EXPECT_GE(lay.fontSize, c.minSize);
        EXPECT_LE(lay.fontSize, c.maxSize);
        EXPECT_EQ(lay.lines.size(), c.lines);
        if (lay.fontSize > 28) {
            EXPECT_LE(lay.width, c.box.x + 0.5f);
        }
    }
    Text fixed;
    fixed.fontSize = 40;
    fixed.minFontScale = 1;
    fixed.setText("ÜBERSPRINGEN");
    EXPECT_EQ(fixed.layoutFor({word * 0.85f, 50}).fontSize, 40) << "a label that must keep its size";
}
