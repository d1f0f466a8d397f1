#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

using namespace te;

namespace {
void expectRect(const UiRect& r, UiRect e) {
    EXPECT_NEAR(r.min.x, e.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, e.min.y, 1e-3);
    EXPECT_NEAR(r.max.x, e.max.x, 1e-3);
    EXPECT_NEAR(r.max.y, e.max.y, 1e-3);
}
}  // namespace

TEST(RectTransform, AnchorsPivotAndScreenScaling) {
    SceneRunner runner;
    Scene& scene = runner.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = scene.createObject("Panel", &canvas.transform());
    auto& prt = panel.addComponent<RectTransform>();
    prt.anchorMin = {0, 1};
    prt.anchorMax = {1, 1};  // a top bar across the width
    prt.pivot = {0.5f, 1};
    prt.sizeDelta = {-40, 100};
    prt.setAnchoredPosition({0, -20});
    GameObject& icon = scene.createObject("Icon", &panel.transform());
    icon.addComponent<RectTransform>().place({1, 0.5f}, {60, 60}, {-10, 0});  // right edge, centred
    GameObject& plain = scene.createObject("Plain", &panel.transform());      // no RectTransform: fills
    plain.transform().setLocalPosition({5, 0, 0});

    struct Case {
        const char* name;
        int w, h;
        UiRect panel, icon;
    };
    // 540 x 960 is the reference; 1080 x 1920 doubles it; a wider screen keeps the height's scale
    // and the stretched bar grows with the width.
    const Case cases[] = {
        {"reference", 540, 960, {{20, 840}, {520, 940}}, {{450, 860}, {510, 920}}},
        {"double", 1080, 1920, {{40, 1680}, {1040, 1880}}, {{900, 1720}, {1020, 1840}}},
        {"wide", 1080, 960, {{20, 840}, {1060, 940}}, {{990, 860}, {1050, 920}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::setSize(c.w, c.h);
        expectRect(prt.frame().screenBounds(), c.panel);
        expectRect(RectTransform::frameOf(icon).screenBounds(), c.icon);
        const float s = canvas.getComponent<Canvas>()->scaleFactor();
        UiRect shifted = c.panel;
        shifted.min.x += 5 * s, shifted.max.x += 5 * s;
        expectRect(RectTransform::frameOf(plain).screenBounds(), shifted);
        // Placing by screen point and reading it back agree under any scale.
        auto* irt = icon.getComponent<RectTransform>();
        const Vector2 old = irt->anchoredPosition();
        irt->setScreenPosition({100, 200});
        EXPECT_NEAR(irt->screenPosition().x, 100, 1e-3);
        EXPECT_NEAR(irt->screenPosition().y, 200, 1e-3);
        irt->setAnchoredPosition(old);
    }
}

TEST(RectTransform, ScaleAndTurnOfTheTransformApplyAroundThePivot) {
    SceneRunner runner;
    Scene& scene = runner.scene();
    Screen::setSize(540, 960);
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& go = scene.createObject("Hand", &canvas.transform());
    go.addComponent<RectTransform>().place({0.5f, 0.5f}, {100, 50});
    go.transform().setLocalScale({2, 2, 1});
    expectRect(RectTransform::frameOf(go).screenBounds(), {{170, 430}, {370, 530}});
    go.transform().setLocalScale({1, 1, 1});
    go.transform().setLocalEulerAngles({0, 0, 90});
    expectRect(RectTransform::frameOf(go).screenBounds(), {{245, 430}, {295, 530}});
    // Hit testing follows the turn: the turned widget covers y 430..530, not x 220..320.
    UiFrame f = RectTransform::frameOf(go);
    EXPECT_TRUE(f.containsScreenPoint({270, 520}));
    EXPECT_FALSE(f.containsScreenPoint({310, 480}));
    // A widget scaled to nothing is not hit.
    go.transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransform::frameOf(go).containsScreenPoint({270, 480}));
}
