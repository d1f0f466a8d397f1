// The continue offer on the game's own scene. No flow of the game opens it, so it ships switched
// off; here the test's copy of the scene data switches it on and the test opens it, as a flow
// would, then counts down at the two time scales that matter and leaves through its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/SceneBuilder.h"
#include "economy/Continue_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/game/RealGame.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

struct OfferGame : te::testing::RealGame {
    Continue_Manager* offer = nullptr;

    OfferGame()
        : RealGame({.editAssets = [](const te::testing::AssetsCopy& a) {
              // The shipped offer is switched off.
              a.replace("economy.json", R"("Continue_Manager": {"IS_FEATURE_AVAILABLE": false})",
                        R"("Continue_Manager": {"IS_FEATURE_AVAILABLE": true})");
          }}) {
        runner->runFor(1.5f);  // the board is up and the windows' quiet period is over
        offer = Continue_Manager::instance;
    }
    ~OfferGame() { te::Time::setTimeScale(1); }

    te::GameObject* object(const char* name) const { return scene->findAny(name); }
    bool shown() const {
        te::GameObject* w = object("ContinueWindow");
        return w && w->activeInHierarchy();
    }
    bool closing() const { return offer->continueSetup.window && offer->continueSetup.window->isClosing(); }
    float bar() const { return offer->continueSetup.slider->fillAmount(); }
    float energy() const { return offer->continueSetup.slider_energy->fillAmount(); }
    // A finger's tap on the button under `holder`.
    void press(const char* holder) {
        te::GameObject* h = object(holder);
        ASSERT_TRUE(h && h->activeInHierarchy()) << holder;
        auto* b = h->getComponentInChildren<te::Button>();
        ASSERT_NE(b, nullptr) << holder;
        runner->tap(b->getComponent<te::RectTransform>()->screenPosition());
    }
};

TEST(ContinueOffer, ShipsSwitchedOff) {
    te::testing::RealGame g;
    ASSERT_TRUE(g.ok());
    ASSERT_NE(Continue_Manager::instance, nullptr);
    Continue_Manager::instance->CheckFreeRevive();
    EXPECT_FALSE(Continue_Manager::instance->isContinueAvailable(false));
}

// At time scale 1 the bars stay full for a second and empty in the next four, which cancels the
// offer; a second offer is left through its cancel button.
TEST(ContinueOffer, CountsDownAtTimeScaleOneAndCancels) {
    OfferGame g;
    ASSERT_NE(g.offer, nullptr);
    g.offer->CheckFreeRevive();
    ASSERT_TRUE(g.offer->isContinueAvailable(false));
    g.offer->ShowContinue();
    EXPECT_TRUE(g.shown());
    g.runner->runFor(0.95f);
    EXPECT_FLOAT_EQ(g.bar(), 1);
    g.runner->runFor(2.05f);  // 3 s in: half way down
    EXPECT_NEAR(g.bar(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(g.energy(), g.bar());
    EXPECT_FALSE(Continue_Manager::isCancelPressed);
    g.runner->runFor(2.1f);
    EXPECT_FLOAT_EQ(g.bar(), 0);
    EXPECT_TRUE(Continue_Manager::isCancelPressed);
    g.runner->runFor(1.0f);
    EXPECT_FALSE(g.shown());

    g.offer->ShowContinue();
    EXPECT_FALSE(Continue_Manager::isCancelPressed);
    EXPECT_FLOAT_EQ(g.bar(), 1);
    g.runner->runFor(1.5f);
    g.press("continueCancel");
    EXPECT_TRUE(Continue_Manager::isCancelPressed);
    const float left = g.bar();
    g.runner->runFor(1.0f);
    EXPECT_FALSE(g.shown());
    EXPECT_FLOAT_EQ(g.bar(), left) << "the countdown stops with the cancel";
    EXPECT_EQ(te::PlayerPrefs::getInt("TotalContinueCounter", -1), -1) << "no continue was taken";
}

// At time scale 0 the game clock stands, so the second before the countdown never passes: the bars
// stay full and the offer waits for the player. The first continue is free and closes the window at
// once; the next offer's continue asks for a video.
TEST(ContinueOffer, WaitsAtTimeScaleZeroAndContinuesThroughItsButton) {
    OfferGame g;
    ASSERT_NE(g.offer, nullptr);
    g.offer->CheckFreeRevive();
    te::Time::setTimeScale(0);
    g.offer->ShowContinue();
    g.runner->runFor(8.0f);
    EXPECT_TRUE(g.shown());
    EXPECT_FLOAT_EQ(g.bar(), 1);
    EXPECT_FLOAT_EQ(g.energy(), 1);
    EXPECT_FALSE(Continue_Manager::isCancelPressed);
    g.press("continueButton");
    EXPECT_FALSE(g.shown());
    EXPECT_FALSE(Continue_Manager::isCancelPressed);
    EXPECT_FALSE(Continue_Manager::isFreeRevive);
    EXPECT_EQ(te::PlayerPrefs::getInt("TotalContinueCounter", -1), 1);

    // The free continue is spent: a second offer's continue stops the countdown and waits on the
    // video, and cancel is still there; at time scale 0 its hide waits for the clock to run.
    g.offer->CheckFreeRevive();
    EXPECT_FALSE(Continue_Manager::isFreeRevive);
    g.offer->ShowContinue();
    g.runner->runFor(0.35f);  // a window that has just opened takes no taps
    g.press("continueButton");
    g.press("continueButton");
    EXPECT_TRUE(g.offer->isContinuePressed);
    EXPECT_EQ(te::PlayerPrefs::getInt("TotalContinueCounter", -1), 1);
    g.press("continueCancel");
    EXPECT_TRUE(Continue_Manager::isCancelPressed);
    g.runner->runFor(2.0f);
    EXPECT_TRUE(g.closing());
    te::Time::setTimeScale(1);
    g.runner->runFor(1.0f);
    EXPECT_FALSE(g.shown());
}

}  // namespace
