/*
 * Tests a vertical scroll list through simulated drags, taps and the draw list. Dragging shifts
 * the content's anchored y, which runs from 0 at the top to 700 at the bottom, while the
 * normalized position runs the other way, from 1 to 0. The mask limits both what is drawn and what
 * can be tapped, and presses outside the window land on a detector behind it.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TouchDetector.h"
#include "engine/ui/UiSystem.h"

using namespace te;

namespace {
// A 300 x 300 window at (100, 100) on screen over a column of ten 100-high tiles.
struct ScrollFixture : ::testing::Test {
    SceneRunner runner;
    Scene& scene = runner.scene();
    std::vector<std::string> log;
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;

    ScrollFixture() {
        Screen::setSize(540, 960);
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Created before View, so it lies beneath it and gets the presses that the view does not
        // take.
        scene.createObject("Detector", &canvas.transform()).addComponent<TouchDetector>().onPointerDown +=
            [this] { log.push_back("detector"); };
        GameObject& view = scene.createObject("View", &canvas.transform());
        view.addComponent<RectTransform>().place({0, 0}, {300, 300}, {100, 100});
        view.addComponent<Image>().color = Color(0, 0, 0, 0.2f);
        view.addComponent<RectMask>();
        list = &view.addComponent<ScrollRect>();
        list->horizontal = false;
        GameObject& c = scene.createObject("Content", &view.transform());
        content = &c.addComponent<RectTransform>();
        // Pinned to the window's top edge and as wide as the window. With the pivot on top, an
        // anchored y of 0 shows the first tile, and larger values push the content up.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        list->content = content;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "Tile" + std::to_string(i);
            GameObject& t = scene.createObject(name, &c.transform());
            // Tile i hangs 100 * i below the content's top. Unscrolled, Tile0 covers screen y 300
            // to 400, Tile2 100 to 200, and Tile3 falls just under the window at 0 to 100.
            t.addComponent<RectTransform>().place({0.5f, 1}, {200, 100}, {0, -100.0f * i});
            t.addComponent<Image>();
            t.addComponent<Button>().onClick += [this, name] { log.push_back(name); };
        }
    }
};
}  // namespace

TEST_F(ScrollFixture, DraggingMovesTheContentWithinBoundsAndClicksNothing) {
    // Without inertia the content stays where the finger leaves it, so exact positions can be
    // checked.
    list->inertia = false;
    std::vector<float> reported;
    list->onValueChanged += [&](Vector2 p) { reported.push_back(p.y); };
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 1.0f);  // starts at the top

    runner.drag({250, 350}, {250, 500}, 0.25f);  // the finger moves up 150 px
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3);
    // The content can travel 1000 - 300 = 700; after 150 of that, 550 is left.
    EXPECT_NEAR(list->normalizedPosition().y, 550.0f / 700.0f, 1e-4);
    EXPECT_TRUE(log.empty());  // the drag began on Tile0 but clicks nothing
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 550.0f / 700.0f, 1e-4);

    runner.drag({250, 150}, {250, 3000}, 0.25f);  // far past the end: stops at the bottom
    EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3);
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 0.0f);
    list->setNormalizedPosition({0, 1});
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);  // horizontal scrolling is off
}

TEST_F(ScrollFixture, TapsClickTilesAndTheMaskCutsWhatIsOutside) {
    struct Case {
        Vector2 at;
        const char* expect;
    };
    // The window covers y 100 to 400, so 395 and 405 lie on either side of its top edge.
    const Case cases[] = {
        {{250, 350}, "Tile0"}, {{250, 150}, "Tile2"},    {{250, 50}, "detector"},  // Tile3, below the window
        {{250, 395}, "Tile0"}, {{250, 405}, "detector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        log.clear();
        runner.tap(c.at);
        EXPECT_EQ(log, std::vector<std::string>{c.expect});
    }
    // Tiles wholly outside the window are not drawn; the rest are cut to it.
    const UiDrawList& d = scene.system<UiSystem>().buildDrawList();
    EXPECT_EQ(d.quadCount(), 1u + 3u);  // the window's picture and tiles 0 to 2
    ASSERT_EQ(d.batches().size(), 2u);
    // The mask cuts the children but not the picture on its own object, so the two need separate
    // batches.
    EXPECT_FALSE(d.batches()[0].clipped);
    EXPECT_TRUE(d.batches()[1].clipped);
    EXPECT_FLOAT_EQ(d.batches()[1].clip.min.y, 100);
    EXPECT_FLOAT_EQ(d.batches()[1].clip.max.y, 400);
}

TEST_F(ScrollFixture, AFlickGlidesOnThenStops) {
    // 100 px in 0.1 s is roughly 1000 px/s, well above the 100 asked for below.
    runner.drag({250, 200}, {250, 300}, 0.1f);
    const float atRelease = content->anchoredPosition().y;
    EXPECT_GT(list->velocity().y, 100);
    runner.runFor(0.5f);
    const float later = content->anchoredPosition().y;
    EXPECT_GT(later, atRelease + 10);
    runner.runFor(5.0f);
    // Exactly zero: the glide has to end, not just become very slow.
    EXPECT_EQ(list->velocity().y, 0);
    EXPECT_LE(content->anchoredPosition().y, 700 + 1e-3);
}
