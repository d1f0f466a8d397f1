// The one window animation of the screen kit, with the usual card motion and one that keeps the
// card's size as the window closes.
#include "app/scene/ScreenKit.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UiSceneData.h"
#include "ui/Velo_Events.h"

using namespace tessera;

using tessera::ScreenKit;

// Each case builds its own scene and goes through one show, one close and a second show. The
// window's fade and its event component are the same in both cases; just the card's motion
// differs.
TEST(ScreenKit, AWindowFadesInWhileItsCardGrowsAndClosesByItsMotion) {
    struct Case {
        const char* name;
        ScreenKit::Motion motion;
        float shutScale;  // the card's scale once the window has closed
    } const cases[] = {
        {"usual", {}, 0.9f},
        {"keeps its size", {0.9f, std::nullopt}, 1.0f},
    };
    const tessera::UiSceneData look;
    // The waits below are worked out from the look's own timings, so a changed duration needs no
    // change here.
    const float open = look.timings.windowOpen, close = look.timings.windowClose;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner runner(1.0f / 60.0f);
        const ScreenKit kit(runner.scene(), look);
        te::GameObject& canvas = runner.scene().createObject("canvas");
        canvas.addComponent<te::Canvas>();
        te::GameObject* root = nullptr;
        // The window hands its root object back through the last argument, so root is null until
        // this call returns.
        Velo_Events& ev = kit.window("window", canvas, true, root);
        te::GameObject& card = kit.card(*root, {0.5f, 0.5f}, {400, 300}, {0, 0});
        kit.animate(ev, &card, c.motion);
        auto& group = *root->getComponent<te::CanvasGroup>();
        EXPECT_EQ(group.alpha, 0) << "hidden until its first show";
        // The event component's switch-off delay has to equal the closing time, or the window
        // would vanish mid-fade or linger after it.
        EXPECT_FLOAT_EQ(ev.disableTime, close);

        root->setActive(true);
        runner.step();
        // One frame in, the card must have started below full size but no lower than the motion's
        // opening scale. The 1e-4 absorbs float rounding.
        EXPECT_LT(card.transform().localScale().x, 1.0f);
        EXPECT_GE(card.transform().localScale().x, c.motion.openScale - 1e-4f);
        runner.runFor(open + 0.1f);
        EXPECT_FLOAT_EQ(group.alpha, 1);
        EXPECT_NEAR(card.transform().localScale().x, 1.0f, 1e-4f);

        ev.CustomDisable();
        // The fade and the card's motion must be done at 95% of the closing time, just before the
        // root is switched off. The further 0.2 s then carries the run past that switch.
        runner.runFor(close * 0.95f);
        EXPECT_NEAR(group.alpha, 0, 1e-4f);
        // An empty closing scale, as in the second case, leaves the card at 1.0, while the default
        // motion shrinks it to 0.9.
        EXPECT_NEAR(card.transform().localScale().x, c.shutScale, 1e-4f);
        runner.runFor(0.2f);
        EXPECT_FALSE(root->activeSelf());

        // A second show starts from the opening scale again.
        root->setActive(true);
        runner.step();
        // The second case closed at 1.0, so a value below 1 here shows that the scale is set anew
        // on each show and not carried over.
        EXPECT_LT(card.transform().localScale().x, 1.0f);
    }
}

// The object has no CanvasGroup and the card is null, so animate must leave the component's delay
// as it was.
TEST(ScreenKit, AnimatingAnObjectWithoutAGroupDoesNothing) {
    te::SceneRunner runner(1.0f / 60.0f);
    const tessera::UiSceneData look;
    const ScreenKit kit(runner.scene(), look);
    te::GameObject& go = runner.scene().createObject("plain");
    auto& ev = go.addComponent<Velo_Events>();
    const float before = ev.disableTime;
    kit.animate(ev, nullptr);
    EXPECT_EQ(ev.disableTime, before);
    // Switching the object off and on runs its disable and enable paths, which must cope with
    // having no animation attached.
    go.setActive(false);
    go.setActive(true);
    runner.step();
}
