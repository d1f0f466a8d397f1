/*
 * Runs fades, a fill and a colour change in a stepped scene, and checks the values part way, at
 * the end and after the widget is destroyed.
 */
#include "engine/ui/UiTween.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace te;

TEST(UiTween, FadeFillAndColourReachTheirEndsAndStopWithTheWidget) {
    SceneRunner runner(0.05f);
    Scene& scene = runner.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& go = scene.createObject("Fade", &canvas.transform());
    auto& img = go.addComponent<Image>();
    auto& group = go.addComponent<CanvasGroup>();
    img.color = Color(1, 1, 1, 0);
    img.setFillAmount(0);

    // A fade in over 0.45 s keeps the colour's red, green and blue.
    UiTween::fade(img, 1.0f, 0.45f).setEase(Ease::Linear);
    UiTween::fillAmount(img, 2.0f, 0.2f).setEase(Ease::Linear);  // clamped by the image
    UiTween::fade(group, 0.0f, 0.2f);
    runner.runFor(0.2f);
    // Four frames of 0.05 s give 0.2 / 0.45 = 0.44. One frame more or less moves alpha by 0.11,
    // well outside the tolerance.
    EXPECT_NEAR(img.color.a, 0.2f / 0.45f, 0.02f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    runner.runFor(0.3f);
    EXPECT_FLOAT_EQ(img.color.a, 1.0f);
    EXPECT_EQ(img.color.r, 1.0f);

    Tween t = UiTween::color(img, Color(1, 0, 0, 1), 1.0f);
    runner.runFor(0.1f);
    scene.destroy(go);
    // Only about 0.1 s of the 1 s tween has run, so it can end here only because its widget is
    // gone.
    runner.step();
    EXPECT_FALSE(t.isActive());
}
