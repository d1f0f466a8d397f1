/*
 * Checks that the strike-through line covers the letters a label really shows, not its whole box.
 * Each case lays out a caption with one text, swaps in another and compares the line's width and
 * position with the label's own layout. Frames run before and after the swap, so a line laid only
 * once would fail.
 */
#include "ui/StrikeThrough.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuilder.h"

using namespace tessera;

// The line spans the letters of whatever text the label shows, wherever its alignment puts them,
// and follows a text changed after it was laid.
TEST(StrikeThrough, SpansTheLettersOfTheLabelsTextInEveryAlignment) {
    // The expected values come from measured text, so without a loaded font the comparisons would
    // mean nothing.
    ASSERT_TRUE(te::Font::defaultFont().loaded());
    struct Case {
        const char* name;
        const char* text;
        te::TextAlign align;
    } cases[] = {
        {"English, left", "VIBRATION", te::TextAlign::Left},
        {"Japanese, left: far shorter than its bytes", "振動", te::TextAlign::Left},
        {"centred", "VIBRATION", te::TextAlign::Center},
        {"right", "TON", te::TextAlign::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(0.02f);
        te::WidgetBuilder ui(r.scene());
        te::GameObject& canvas = r.scene().createObject("canvas");
        canvas.addComponent<te::Canvas>().referenceResolution = {540, 960};
        te::GameObject& cap = ui.node("caption", canvas, {0.5f, 0.5f}, {300, 60});
        te::Text& label = ui.label(cap, "SOUND", 34, te::Color::black(), c.align);
        te::GameObject& line = ui.node("OffLine", cap, {0, 0.5f}, {0, 4});
        auto* rt = line.getComponent<te::RectTransform>();
        // With the pivot at the line's left end, its anchored x is where the line starts and can
        // be compared directly.
        rt->pivot = {0, 0.5f};
        auto& strike = line.addComponent<StrikeThrough>();
        strike.label = &label;
        strike.line = rt;
        r.step();
        label.setText(c.text);
        r.step();
        const float letters = label.layout().width;
        // The caption is 300 wide. Letters 120 wide would start at 0 when left-aligned, at (300 -
        // 120) / 2 = 90 when centred and at 300 - 120 = 180 when right-aligned.
        const float left = c.align == te::TextAlign::Left     ? 0
                           : c.align == te::TextAlign::Center ? (300 - letters) / 2
                                                              : 300 - letters;
        // The line sticks out by `overhang` at both ends: it is two overhangs wider than the
        // letters and starts one overhang before them.
        EXPECT_NEAR(rt->sizeDelta.x, letters + 2 * strike.overhang, 0.01f);
        EXPECT_NEAR(rt->anchoredPosition().x, left - strike.overhang, 0.01f);
    }
}
