/*
 * Opens the reward window with and without a running booster and follows the amount as it counts
 * up, the bonus, the free first doubling and the headings per game mode. RewardScene puts
 * Booster_Manager and Coin_Earn_Manager on one object, lets them start, and then sets the
 * booster's state by hand. ShowWindow fixes the final amount at once, while displayAmount and the
 * label catch up as the scene runs.
 */
#include "economy/Coin_Earn_Manager.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/Booster_Manager.h"
#include "engine/ui/Text.h"
#include "settings/Game_Manager.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

struct RewardScene {
    economy_test::ClockAndStore env;
    te::SceneRunner run{0.05f};
    Coin_Earn_Manager* cm = nullptr;
    Booster_Manager* bm = nullptr;
    te::Text *amount = nullptr, *doubled = nullptr;
    te::GameObject *icon = nullptr, *bonus = nullptr, *success = nullptr, *gameover = nullptr;

    explicit RewardScene(bool boosterRunning, Game_Manager::_GAMEMODE mode = Game_Manager::_GAMEMODE::MULTI_PLAYER) {
        te::Scene& s = run.scene();
        auto& gmGo = s.createObject("gm");
        gmGo.setActive(false);
        gmGo.addComponent<Game_Manager>().mode_game = mode;
        // The mode goes into both the store and the component before the object is activated.
        te::PlayerPrefs::setInt("modeSelect", mode == Game_Manager::_GAMEMODE::MULTI_PLAYER ? 1 : 0);
        gmGo.setActive(true);
        auto& go = s.createObject("economy");
        go.setActive(false);
        bm = &go.addComponent<Booster_Manager>();
        bm->boosters.resize(1);
        cm = &go.addComponent<Coin_Earn_Manager>();
        cm->window = &s.createObject("window").addComponent<Velo_Events>();
        amount = &s.createObject("amount").addComponent<te::Text>();
        doubled = &s.createObject("double").addComponent<te::Text>();
        cm->lbl_amount = amount;
        cm->lbl_double_amount = doubled;
        icon = &s.createObject("icon");
        bonus = &s.createObject("bonus");
        success = &s.createObject("success");
        gameover = &s.createObject("gameover");
        cm->double_Video_Icon = icon;
        cm->bonusText = bonus;
        cm->levelSucessfull = success;
        cm->levelGameover = gameover;
        go.setActive(true);
        run.step(2);
        // Set after the start-up frames, because Booster_Manager takes its remainder from the
        // store as it starts and would overwrite these values. The 100 s outlast the test.
        bm->boosters[0].isTicking = boosterRunning;
        bm->boosters[0].remainingDuration = boosterRunning ? 100 : 0;
    }
};

TEST(Coin_Earn_Manager, SmallAmountsShowAsTenAndTheBoosterBonusDoublesThem) {
    RewardScene t(true);
    t.cm->amount = 3;
    t.cm->ShowWindow();
    // 3 is raised to 10 and the booster doubles it to 20. The label counts to 10 first, then on to
    // 20 once the bonus shows.
    EXPECT_FLOAT_EQ(t.cm->amount, 20);
    EXPECT_FALSE(t.bonus->activeSelf());
    EXPECT_EQ(t.amount->text(), "<sprite=0>0");
    t.run.runFor(0.95f);
    EXPECT_FLOAT_EQ(t.cm->displayAmount, 0);  // 1 s before the count-up
    t.run.runFor(1.6f);
    EXPECT_FLOAT_EQ(t.cm->displayAmount, 10);  // the count-up runs to the undoubled value
    EXPECT_TRUE(t.bonus->activeSelf());
    t.run.runFor(1.4f);
    EXPECT_FLOAT_EQ(t.cm->displayAmount, 20);
    EXPECT_EQ(t.amount->text(), "<sprite=0>20");
    // The offer to double is twice the amount with the bonus in it: 2 * 20.
    EXPECT_EQ(t.doubled->text(), "<sprite=0>40");
}

TEST(Coin_Earn_Manager, FirstDoublingIsFreeAndSaved) {
    RewardScene t(false);
    t.cm->ShowWindow();
    EXPECT_TRUE(Coin_Earn_Manager::isFreeDoubleEarn);
    EXPECT_FALSE(t.icon->activeSelf());
    t.cm->COINEARN_Double_Collect_Click();
    EXPECT_FALSE(Coin_Earn_Manager::isFreeDoubleEarn);
    // The default of -1 tells a counter never saved from one saved as 0.
    EXPECT_EQ(te::PlayerPrefs::getInt("TotalEarnCounter", -1), 1);
    t.cm->ShowWindow();
    EXPECT_TRUE(t.icon->activeSelf());  // from now on a video
    // With a booster the bonus is showing after 2.55 s, so 3 s is long enough to see that it stays
    // away.
    t.run.runFor(3);
    EXPECT_FALSE(t.bonus->activeSelf());  // no booster, no bonus
}

TEST(Coin_Earn_Manager, SinglePlayerShowsTheOtherHeadings) {
    for (auto mode : {Game_Manager::_GAMEMODE::SINGLE_PLAYER, Game_Manager::_GAMEMODE::MULTI_PLAYER}) {
        RewardScene t(false, mode);
        t.cm->ShowWindow();
        const bool single = mode == Game_Manager::_GAMEMODE::SINGLE_PLAYER;
        EXPECT_EQ(t.gameover->activeSelf(), single);
        EXPECT_EQ(t.success->activeSelf(), !single);
    }
}

}  // namespace
