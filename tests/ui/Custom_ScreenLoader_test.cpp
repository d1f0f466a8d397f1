/*
 * Checks the loading screen's percentage text and the run of its progress bar. The text function
 * is static and tested on its own with a table. For the rest, `Loader` builds the window, bar and
 * label, wakes the component in a given disable mode and lets a test step through the animation
 * one sixtieth of a second at a time.
 */
#include "ui/Custom_ScreenLoader.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace tessera;

TEST(Custom_ScreenLoader, ThePercentageNeverShowsADecimalPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // The value is scaled to 100 and rounded: 0.0549 gives 5.49 and "5%", 0.0551 gives 5.51 and
    // "6%". A result that rounds to zero prints no digit, so 0.004 gives a bare "%".
    for (Case c : {Case{0.02f, "2%"}, Case{0.0549f, "5%"}, Case{0.0551f, "6%"}, Case{0.1234f, "12%"},
                   Case{0.996f, "100%"}, Case{1.0f, "100%"}, Case{0.004f, "%"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Custom_ScreenLoader::PercentText(c.value), c.text);
    }
}

namespace {
struct Loader {
    te::SceneRunner runner{1.0f / 60.0f};
    Custom_ScreenLoader* loader = nullptr;
    te::GameObject* window = nullptr;
    te::Image* fill = nullptr;
    te::Text* label = nullptr;
    explicit Loader(Custom_ScreenLoader::DISABLE_MODE mode) {
        te::Scene& s = runner.scene();
        window = &s.createObject("loadingWindow");
        window->setActive(false);
        fill = &s.createObject("img").addComponent<te::Image>();
        label = &s.createObject("lbl").addComponent<te::Text>();
        auto& go = s.createObject("loader");
        // The mode and references must be set before the component wakes, since it decides there
        // whether to show the window; the tests check that before any step.
        go.setActive(false);
        loader = &go.addComponent<Custom_ScreenLoader>();
        loader->loadingWindow = window;
        loader->img_Loading = fill;
        loader->lbl_Percentage = label;
        loader->_DISABLE_MODE = mode;
        go.setActive(true);
    }
};
}  // namespace

TEST(Custom_ScreenLoader, RunsUpTo100PercentIn1point1SecondsThenGoes) {
    Loader l(Custom_ScreenLoader::DISABLE_MODE::NONE);
    ASSERT_TRUE(l.window->activeSelf());
    // The bar starts at a small value between 0.02 and 0.1, not at zero, so the test accepts a
    // range.
    EXPECT_GE(l.fill->fillAmount(), 0.02f);
    EXPECT_LE(l.fill->fillAmount(), 0.1f);
    float last = l.fill->fillAmount();
    bool rising = true;
    // Sixty steps make one second, just short of the 1.1 s run. The further 0.2 s below goes past
    // its end.
    for (int i = 0; i < 60; ++i) {
        l.runner.step();
        // Equal values are allowed: the bar may pause between frames but must not fall back.
        rising = rising && l.fill->fillAmount() >= last;
        last = l.fill->fillAmount();
        EXPECT_EQ(l.label->text().find('.'), std::string::npos) << l.label->text();
        EXPECT_EQ(l.label->text().back(), '%');
    }
    EXPECT_TRUE(rising);
    EXPECT_TRUE(l.window->activeSelf()) << "still loading after 1 s";
    l.runner.runFor(0.2f);
    EXPECT_FALSE(l.window->activeSelf());
    EXPECT_FLOAT_EQ(l.fill->fillAmount(), 1.0f);
    EXPECT_EQ(l.label->text(), "100%");
}

TEST(Custom_ScreenLoader, MobileAndGlobalModesKeepTheWindowHidden) {
    using M = Custom_ScreenLoader::DISABLE_MODE;
    for (M m : {M::MOBILE, M::GLOBAL}) {
        Loader l(m);
        // A frame is run so that a window shown late, after waking, would be noticed too.
        l.runner.step();
        EXPECT_FALSE(l.window->activeSelf());
    }
    Loader editor(M::EDITOR);
    EXPECT_TRUE(editor.window->activeSelf()) << "the editor mode has no effect in a build";
}
