/*
 * Tests screens that fade in and out and the button that switches between them. The button hides
 * and shows its listed views, the views change their alpha as the runner steps, and callbacks
 * write to a shared log, so one comparison checks both which events fired and in which order. A
 * view's object stays active from the start of its show until the end of its hide.
 */
#include "engine/ui/NavigationView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NavigationButton.h"

using namespace te;

namespace {
struct NavFixture : ::testing::Test {
    SceneRunner runner{0.05f};
    Scene& scene = runner.scene();
    std::vector<std::string> log;
    // A reference member must be bound during construction, so a lambda creates the object, adds
    // the Canvas and returns it. It uses scene, which has to be declared above.
    GameObject& canvas = [this]() -> GameObject& {
        GameObject& c = scene.createObject("Canvas");
        c.addComponent<Canvas>();
        return c;
    }();
    NavigationView& view(const std::string& name, bool active, float fade) {
        GameObject& go = scene.createObject(name, &canvas.transform());
        // Set before the component is added; an active object then starts Visible and an inactive
        // one Hidden.
        go.setActive(active);
        auto& v = go.addComponent<NavigationView>();
        v.showDuration = v.hideDuration = fade;
        // The name is captured by value because the parameter may be gone when the handlers run.
        v.onShowStarted += [this, name] { log.push_back(name + " show"); };
        v.onShowFinished += [this, name] { log.push_back(name + " shown"); };
        v.onHideStarted += [this, name] { log.push_back(name + " hide"); };
        v.onHideFinished += [this, name] { log.push_back(name + " hidden"); };
        return v;
    }
};
using Log = std::vector<std::string>;
}  // namespace

TEST_F(NavFixture, TriggerClickSwitchesScreensAndViewsReportTheirFades) {
    NavigationView& menu = view("Menu", true, 0.2f);
    NavigationView& game = view("Game", false, 0.2f);
    EXPECT_EQ(menu.state(), NavigationView::State::Visible);
    EXPECT_EQ(game.state(), NavigationView::State::Hidden);

    // An invisible trigger, clicked by code.
    GameObject& trig = scene.createObject("StartTrigger", &canvas.transform());
    auto& start = trig.addComponent<NavigationButton>();
    start.showViews = {&game};
    start.hideViews = {&menu};
    trig.setActive(false);
    start.onClick += [this] { log.push_back("clicked"); };
    start.click();
    // Hides start before shows, and the button's own handlers run last. The parentheses keep the
    // macro from splitting the list at its commas.
    EXPECT_EQ(log, (Log{"Menu hide", "Game show", "clicked"}));
    EXPECT_TRUE(game.gameObject().activeSelf());
    EXPECT_TRUE(menu.gameObject().activeSelf());  // still fading out
    runner.runFor(0.1f);
    // Half of the 0.2 s fade has passed, so one alpha has fallen to 0.5 while the other has risen
    // to it.
    EXPECT_NEAR(menu.alpha, 0.5f, 0.01f);
    EXPECT_NEAR(game.alpha, 0.5f, 0.01f);
    EXPECT_FALSE(menu.interactable);  // a view on its way out takes no clicks
    EXPECT_TRUE(game.interactable);
    runner.runFor(0.1f);
    EXPECT_EQ(log, (Log{"Menu hide", "Game show", "clicked", "Menu hidden", "Game shown"}));
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_EQ(menu.state(), NavigationView::State::Hidden);
    EXPECT_FLOAT_EQ(game.alpha, 1.0f);
    // Given back once hidden, so the view can take clicks when it is shown again.
    EXPECT_TRUE(menu.interactable);

    // Showing a visible view or hiding a hidden one reports nothing.
    log.clear();
    game.show();
    menu.hide();
    EXPECT_TRUE(log.empty());
}

TEST_F(NavFixture, FadesRunOnTheRealClockAndInstantViewsSwitchAtOnce) {
    NavigationView& a = view("A", true, 0.0f);
    NavigationView& b = view("B", true, 0.4f);
    // Stops scaled time; a fade driven by it would leave B active after the 0.4 s below.
    Time::setTimeScale(0);
    a.hide();
    // A zero duration fires both events inside hide(), with no step needed.
    EXPECT_EQ(log, (Log{"A hide", "A hidden"}));
    EXPECT_FALSE(a.gameObject().activeSelf());
    b.hide();
    runner.runFor(0.4f);
    EXPECT_FALSE(b.gameObject().activeSelf());
    // Activating a view directly makes it visible; deactivating it hides it, without fades.
    b.gameObject().setActive(true);
    EXPECT_EQ(b.state(), NavigationView::State::Visible);
    b.gameObject().setActive(false);
    EXPECT_EQ(b.state(), NavigationView::State::Hidden);
}
