/*
 * Runs the offer to continue through its countdown and its button. ShowContinue opens the window
 * and the bar drains; letting it run out sets isCancelPressed and closes the window, while
 * ContinueButton_Click closes it without cancelling. The flags isCancelPressed and isFreeRevive
 * are static and outlive a scene.
 */
#include "economy/Continue_Manager.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

struct ContinueScene {
    economy_test::ClockAndStore env;
    te::SceneRunner run{0.05f};
    Continue_Manager* cm = nullptr;
    te::Image* bar = nullptr;

    ContinueScene() {
        te::Scene& s = run.scene();
        auto& go = s.createObject("continue");
        go.setActive(false);
        cm = &go.addComponent<Continue_Manager>();
        cm->IS_FEATURE_AVAILABLE = true;
        auto& w = s.createObject("window");
        w.setActive(false);
        cm->continueSetup.window = &w.addComponent<Velo_Events>();
        cm->continueSetup.window->disableTime = 0.1f;
        bar = &s.createObject("bar").addComponent<te::Image>();
        bar->type = te::Image::Type::Filled;
        cm->continueSetup.slider = bar;
        go.setActive(true);
    }
    bool shown() const { return cm->continueSetup.window->gameObject().activeSelf(); }
};

TEST(Continue_Manager, CountdownLastsFourRealSecondsAtAnyTimeScale) {
    for (float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        ContinueScene t;
        te::Time::setTimeScale(scale);
        t.cm->ShowContinue();
        // Full for 1 s of game time, then 4 s of real time to empty.
        const float full = 1.0f / scale;
        t.run.runFor(full - 0.1f);
        EXPECT_FLOAT_EQ(t.bar->fillAmount(), 1);
        t.run.runFor(2.1f);
        // 2 s into the 4 s countdown: half is left.
        EXPECT_NEAR(t.bar->fillAmount(), 0.5f, 0.05f);
        // The pass before left this true, so a new offer has to start with it cleared.
        EXPECT_FALSE(Continue_Manager::isCancelPressed);
        t.run.runFor(2.1f);
        EXPECT_TRUE(Continue_Manager::isCancelPressed);
        t.run.runFor(0.3f);
        EXPECT_FALSE(t.shown());
        // The time scale is global and would carry over into later tests.
        te::Time::setTimeScale(1);
    }
}

TEST(Continue_Manager, FirstContinueIsFreeAndClosesTheWindow) {
    ContinueScene t;
    t.cm->CheckFreeRevive();
    EXPECT_TRUE(t.cm->isContinueAvailable(false));
    t.cm->ShowContinue();
    t.cm->ContinueButton_Click();
    t.cm->ContinueButton_Click();  // a second press in the same offer does nothing
    EXPECT_FALSE(t.shown());
    EXPECT_FALSE(Continue_Manager::isCancelPressed);
    EXPECT_EQ(te::PlayerPrefs::getInt("TotalContinueCounter", -1), 1);
    Continue_Manager::isFreeRevive = false;
    // The saved counter of 1 must keep this call from granting a second free continue.
    t.cm->CheckFreeRevive();
    EXPECT_FALSE(Continue_Manager::isFreeRevive);
    // No video to be had and no free one: not available; switched off: never.
    EXPECT_FALSE(t.cm->isContinueAvailable(true));
    t.cm->IS_FEATURE_AVAILABLE = false;
    Continue_Manager::isFreeRevive = true;
    EXPECT_FALSE(t.cm->isContinueAvailable(true));
}

}  // namespace
