/*
 * Follows a level from its last fill to the next board through PlayerController: the break phase
 * with its three taps, the cleared screen and the save, then the reset behind a white fade. Other
 * tests enter that chain from the side, by a reload, by a skip paid with a rewarded video, or by a
 * fill or press that comes at the wrong time, and check where the level number ends up. Time
 * drives the chain, so many waits are chosen to fall just before or just after one of its steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelLoopFixture.h"
#include "engine/platform/local/GamesService.h"
#include "engine/ui/Image.h"
#include "engine/ui/NativeDialogs.h"
#include "engine/ui/Text.h"
#include "level/PlayerController.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/UI_Links.h"
#include "ui/UI_Manager.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

using loop_test::count;
using loop_test::eventNames;
using loop_test::Loop;
using loop_test::picture;
using te::AdFormat;
using RT = Custom_Advertisment::REWARD_TYPE;

// A window that was never set or has gone counts as not shown. The object's own flag is read, not
// those of its parents.
bool shown(const te::Ref<Velo_Events>& v) {
    return v.get() && v->gameObject().activeSelf();
}

TEST(LevelCompletion, RunsItsStepsInOrderWithTheirWaitsAndSavesTheNextLevel) {
    // Levels 5 and 6 lie on either side of the limit for the tap hint; the rest of the sequence
    // must be the same for both.
    for (int level : {5, 6}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Loop g({picture(4, 3, 9)}, {.savedLevel = level});
        // The login flag is static, so it is put back at the end of the round. It and the sign-in
        // come before the start, ahead of the one score that the completion is expected to report.
        Custom_LeaderBoard::isAndroidLoggedIN = true;
        te::GamesService::shared().close();
        te::GamesService::shared().signIn([](bool) {});
        g.start();
        g.fillAll();
        EXPECT_TRUE(g.pc->isBreakMode);
        EXPECT_TRUE(g.pc->isLevelFinished);
        EXPECT_FALSE(GameData::isStarted);
        EXPECT_FALSE(NewJoyStick::isJoyStickEnabled);
        EXPECT_EQ(g.ui.breakTapAnimation->activeSelf(), level < 6) << "tap hint below level 6 only";

        g.run.runFor(0.7f);
        EXPECT_FALSE(shown(g.pc->velo_BreakWindow)) << "the break window opens at 0.8 s";
        g.touch();  // within the first second: ignored
        EXPECT_EQ(g.lc->breakCounter, 0);
        EXPECT_FALSE(g.pc->isBreakTapReady);
        g.run.runFor(0.1f);
        EXPECT_TRUE(shown(g.pc->velo_BreakWindow));
        // 0.7 + 0.1 + 0.2 = 1.0 s, the end of the time in which taps are ignored.
        g.run.runFor(0.2f);
        EXPECT_TRUE(g.pc->isBreakTapReady);

        for (int tap = 1; tap <= 3; ++tap) {
            g.touch();
            EXPECT_EQ(g.lc->breakCounter, tap);
        }
        EXPECT_EQ(g.lc->CurrentLevel, level) << "nothing moves on until the breaks settle";
        // 0.4 s and then 0.6 s after the last tap lie on either side of the 0.5 s wait.
        g.run.runFor(0.4f);
        EXPECT_TRUE(g.pc->isBreakMode) << "cleared 0.5 s after the last break";
        EXPECT_FALSE(g.ui.clearedText->gameObject().activeSelf());
        g.run.runFor(0.2f);
        EXPECT_FALSE(g.pc->isBreakMode);

        ASSERT_TRUE(g.settle(1.0f));
        const auto haptics = te::Haptics::requests();
        EXPECT_NE(std::find(haptics.begin(), haptics.end(), te::HapticKind::NotificationError),
                  haptics.end());
        EXPECT_TRUE(g.ui.clearedText->gameObject().activeSelf());
        EXPECT_EQ(g.ui.clearedText->text(), "LEVEL " + std::to_string(level) + "\n CLEARED!");
        // The label still names the level just cleared, although CurrentLevel has moved on by now,
        // as checked below.
        EXPECT_EQ(g.ui.lbl_Level->text(), "LEVEL " + std::to_string(level));
        EXPECT_FALSE(g.ui.progressBar->activeSelf());
        EXPECT_FALSE(g.ui.skipBtn->activeSelf());
        EXPECT_TRUE(shown(g.pc->velo_NextLevel));
        EXPECT_TRUE(shown(g.pc->velo_TopRightButtons));
        EXPECT_FALSE(Custom_Advertisment::isGamePlaying);

        // Other events are filtered out, so comparing the whole list checks both the number and
        // the order of the two reports.
        std::vector<std::string> reports;
        for (const std::string& e : eventNames())
            if (e.find("levelComplete") != std::string::npos ||
                e.find("af_level_achieved") != std::string::npos)
                reports.push_back(e);
        // The social wrapper records nothing; product analytics, then attribution.
        EXPECT_EQ(reports,
                  (std::vector<std::string>{"analytics levelComplete", "attribution af_level_achieved"}));
        g.run.step(2);
        EXPECT_EQ(te::GamesService::shared().scoresReported(), 1);

        EXPECT_EQ(g.lc->CurrentLevel, level + 1);
        EXPECT_EQ(g.savedLevel(), level + 1) << "saved before the player moves on";
        EXPECT_TRUE(g.pc->isBreakFinished);
        EXPECT_FALSE(g.pc->isReseting);
        Custom_LeaderBoard::isAndroidLoggedIN = false;
    }
}

TEST(LevelCompletion, ResetRunsBehindTheFadeAndADoublePressRunsItOnce) {
    // The boards need 3 and 4 cubes, so requireCounter tells which one stands.
    Loop g({picture(3, 1, 3), picture(4, 1, 4)});
    g.start();
    g.complete();
    ASSERT_TRUE(g.settle());
    ASSERT_EQ(g.lc->CurrentLevel, 2);
    g.pc->NextLevel_Click();
    g.pc->NextLevel_Click();
    EXPECT_TRUE(g.pc->isReseting);
    // The reset has two marks: at 0.45 s the fade is full and 0.12 s later, at 0.57 s, the board
    // is replaced. The checks at 0.4 s and 0.6 s lie around them.
    g.run.runFor(0.4f);
    EXPECT_EQ(g.lc->requireCounter, 3) << "the old board stays until the fade covers the screen";
    g.run.runFor(0.2f);  // 0.45 + 0.12 s: the new board
    EXPECT_EQ(g.lc->requireCounter, 4);
    EXPECT_NEAR(g.ui.fadeSpr->color.a, 1, 1e-3) << "the white fade covers the screen from 0.45 s";
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    EXPECT_FALSE(g.pc->isBreakFinished);
    EXPECT_FALSE(GameData::isStarted) << "the level runs once the fade clears";
    g.pc->NextLevel_Click();  // a press during the reset
    ASSERT_TRUE(g.settle(2.0f));
    EXPECT_TRUE(GameData::isStarted);
    EXPECT_FALSE(g.pc->isReseting);
    EXPECT_EQ(g.pc->_gameState, PlayerController::GAMESTATE::MAINMENU);
    // Counts resets, so a press that started a second one would make it 2.
    EXPECT_EQ(Level_Creator::levelPlayCounter, 1) << "one reset for three presses";
    EXPECT_EQ(g.lc->CurrentLevel, 2);
    EXPECT_TRUE(g.ui.progressBar->activeSelf());
    EXPECT_TRUE(g.ui.skipBtn->activeSelf());
    EXPECT_FALSE(g.ui.clearedText->gameObject().activeSelf());
    EXPECT_GT(g.ui.fadeSpr->color.a, 0) << "still clearing until about 1.16 s";
    g.run.runFor(0.15f);
    EXPECT_TRUE(NewJoyStick::isJoyStickEnabled);
    EXPECT_NEAR(g.ui.fadeSpr->color.a, 0, 1e-3);
    // The next press only switches the screens back to gameplay; the level already runs.
    g.touch();
    EXPECT_EQ(g.pc->_gameState, PlayerController::GAMESTATE::GAMEPLAY);
    EXPECT_TRUE(GameData::isStarted);
}

TEST(LevelCompletion, ResetsCountTowardsNotificationsAndRatingChecks) {
    struct Case {
        // Plays saved before the reset, which makes the number tested one higher: 2 becomes 3 and
        // asks about notifications; 14, 34 and 59 become 15, 35 and 60 and open the rating window.
        // The rows for 13 and 60 stand just outside those marks, at 14 and 61.
        int before;
        bool notif, rating;
    };
    const Case cases[] = {{1, false, false}, {2, true, false},  {13, false, false}, {14, false, true},
                          {34, false, true}, {59, false, true}, {60, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reset number " << c.before + 1);
        Loop g({picture(3, 1, 3)}, {.savedPlays = c.before});
        // The rating window's rules: every reset counts one check; the 15th, 35th and 60th open it.
        te::GameObject& window = g.run.scene().createObject("RatingWindow");
        window.setActive(false);
        te::GameObject& ratingGo = g.run.scene().createObject("Custom_Android_Rating");
        // Kept inactive while the component is added, so that velo_window is in place before the
        // object is switched on.
        ratingGo.setActive(false);
        ratingGo.addComponent<Custom_Android_Rating>().velo_window = &window.addComponent<Velo_Events>();
        ratingGo.setActive(true);
        te::LogCapture log;
        g.start();
        g.pc->ReloadGame();
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(Level_Creator::levelPlayCounter, c.before + 1);
        EXPECT_EQ(te::CheckedPrefs::getInt("levelPlayCounter", 0), c.before + 1);
        EXPECT_EQ(log.contains("Calling for register"), c.notif);
        EXPECT_EQ(UI_Links::instance->isSesssionDone, c.rating);
        EXPECT_EQ(Custom_Android_Rating::ratingCounter, 1);
        EXPECT_EQ(window.activeSelf(), c.rating);
        EXPECT_TRUE(GameData::isStarted);
    }
}

TEST(LevelCompletion, ReloadReplaysTheLevelInEachSituation) {
    enum When { DuringPlay, AfterCompletion, DuringBreak };
    for (When when : {DuringPlay, AfterCompletion, DuringBreak}) {
        SCOPED_TRACE(testing::Message() << "situation " << when);
        Loop g({picture(5, 5, 3)}, {.savedLevel = 7});
        g.start();
        // With one of three holes filled the level is still running, and the later check for 0
        // shows that the rebuild cleared the count.
        if (when == DuringPlay) g.pc->UpdatePaintedCounter(1, false);
        if (when == AfterCompletion) {
            g.complete();
            ASSERT_TRUE(g.settle());
            // Completion has already moved on to 8, so the reload has to go one level back; during
            // play it must stay at 7.
            ASSERT_EQ(g.lc->CurrentLevel, 8);
        }
        if (when == DuringBreak) {
            g.fillAll();
            g.run.runFor(1.1f);
        }
        g.pc->ReloadGame();
        // A fixed time instead of settle, because the break phase without taps does not end by
        // itself within it.
        g.run.runFor(3.0f);
        EXPECT_EQ(g.lc->CurrentLevel, 7);
        if (when == DuringBreak) {
            EXPECT_EQ(Level_Creator::levelPlayCounter, 0) << "the break phase ignores the reload";
            EXPECT_TRUE(g.pc->isBreakMode);
            continue;
        }
        EXPECT_EQ(Level_Creator::levelPlayCounter, 1);
        EXPECT_EQ(g.pc->PaintedCounter, 0) << "the board is rebuilt from scratch";
        EXPECT_TRUE(GameData::isStarted);
        EXPECT_EQ(g.savedLevel(), when == AfterCompletion ? 8 : 7) << "a replay never lowers the progress";
    }
}

TEST(LevelCompletion, ADoubleReloadAfterACompletionReplaysThatLevel) {
    Loop g({picture(3, 1, 3)}, {.savedLevel = 7});
    g.start();
    g.complete();
    ASSERT_TRUE(g.settle());
    g.pc->ReloadGame();
    // The first reload goes back from 8 to 7; if the second did so too, the game would land on 6.
    // The frame between them places the second inside the running reset.
    g.run.step();
    g.pc->ReloadGame();
    g.pc->NextLevel_Click();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.lc->CurrentLevel, 7);
    EXPECT_EQ(Level_Creator::levelPlayCounter, 1);
    EXPECT_EQ(g.savedLevel(), 8);
}

TEST(LevelCompletion, AFillUnderTheReloadFadeDoesNotCompleteTheLevel) {
    Loop g({picture(3, 1, 3)}, {.savedLevel = 3});
    g.start();
    g.pc->UpdatePaintedCounter(1, false);
    g.pc->UpdatePaintedCounter(1, false);
    g.pc->ReloadGame();
    // Well before the 0.57 s at which the board is replaced, so the fill below is the third of
    // three on the old board and would complete the level if the reload did not hold it back.
    g.run.runFor(0.2f);
    g.pc->UpdatePaintedCounter(1, false);  // the last cube reaches its hole as the fade rises
    EXPECT_FALSE(g.pc->isBreakMode);
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.lc->CurrentLevel, 3);
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    EXPECT_TRUE(GameData::isStarted);
    // The rebuilt level plays and completes as usual.
    g.complete();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.lc->CurrentLevel, 4);
}

TEST(LevelCompletion, SkipWithAReadyVideoReportsTheLevelAndMovesOnWithoutTheBanner) {
    Loop g({picture(3, 1, 3)}, {.savedLevel = 9});
    g.start();
    g.pc->UpdatePaintedCounter(1, false);
    te::AdNetwork& net = g.run.scene().system<te::AdNetwork>();
    g.ads->Fetch_Reward_Video();
    net.fill(AdFormat::Rewarded);
    ASSERT_TRUE(g.ads->isRewardVideoAvailable(true));
    te::EventOutbox::shared().close();
    g.pc->SkipLevel();
    ASSERT_TRUE(net.showing().has_value());
    EXPECT_TRUE(net.showing()->rewarded || net.showing()->format == AdFormat::Rewarded);
    EXPECT_EQ(g.ads->rewardType, RT::CONTINUE);
    std::vector<std::string> ev = eventNames();
    EXPECT_EQ(count(ev, "LevelSkip_Reward_Video"), 1) << "analytics; the social wrapper records nothing";
    EXPECT_EQ(count(ev, "RV_LevelSkip"), 1);

    // The reward is paid before the video closes, and the skip follows from that without a tap or
    // a press.
    net.payOut();
    net.close();
    g.run.runFor(0.2f);
    EXPECT_FALSE(g.pc->isBreakMode) << "a skip has no break phase";
    EXPECT_FALSE(g.ui.breakTapAnimation->activeSelf() && shown(g.pc->velo_BreakWindow));
    ASSERT_TRUE(g.settle());
    EXPECT_FALSE(g.ui.clearedText->gameObject().activeSelf()) << "no banner on a skip";
    EXPECT_FALSE(shown(g.pc->velo_NextLevel));
    EXPECT_EQ(g.ui.lbl_Level->text(), "LEVEL 9");
    EXPECT_EQ(count(eventNames(), "levelComplete"), 1);
    // Both reports carry 9, the level that was skipped, though the game is on 10 by now.
    EXPECT_EQ(count(loop_test::eventsWithParams(), "analytics levelComplete levelID=9"), 1);
    EXPECT_EQ(count(loop_test::eventsWithParams(), "attribution af_level_achieved af_level=9"), 1);
    EXPECT_EQ(g.lc->CurrentLevel, 10);
    EXPECT_EQ(g.savedLevel(), 10);
    EXPECT_EQ(Level_Creator::levelPlayCounter, 1) << "the reset ran";
    EXPECT_TRUE(GameData::isStarted);
}

TEST(LevelCompletion, SkipWithoutAVideoWaitsTwentySecondsThenAlerts) {
    Loop g({picture(5, 5, 3)});
    g.start();
    g.pc->SkipLevel();
    EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    // 19.7 s and then 20.2 s lie on either side of the twenty-second limit.
    g.run.runFor(19.7f);
    EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    EXPECT_FALSE(te::NativeDialogs::isAlertShown());
    g.run.runFor(0.5f);
    EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
    ASSERT_TRUE(te::NativeDialogs::isAlertShown());
    EXPECT_EQ(te::NativeDialogs::currentAlert()->title, "Sorry, video not available right now");
    ASSERT_EQ(te::NativeDialogs::currentAlert()->buttons.size(), 1u);
    EXPECT_EQ(te::NativeDialogs::currentAlert()->buttons[0].label, "OK");
    // Pressing the alert's single button leaves the same level running: the failed wait gives no
    // skip.
    EXPECT_TRUE(te::NativeDialogs::pressAlertButton(0));
    g.run.runFor(0.5f);
    EXPECT_TRUE(GameData::isStarted) << "the level goes on";
    EXPECT_EQ(g.lc->CurrentLevel, 1);
}

TEST(LevelCompletion, AVideoArrivingDuringTheSkipWaitIsShownAtOnce) {
    Loop g({picture(3, 1, 3)});
    g.start();
    te::AdNetwork& net = g.run.scene().system<te::AdNetwork>();
    g.pc->SkipLevel();
    g.run.runFor(3.0f);
    g.ads->Fetch_Reward_Video();
    net.fill(AdFormat::Rewarded);
    g.run.step(2);
    EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
    ASSERT_TRUE(net.showing().has_value());
    EXPECT_EQ(g.ads->rewardType, RT::CONTINUE);
    // 3 s of waiting plus these 20 s pass the limit, so a timeout left running after the video
    // arrived would raise the alert here.
    g.run.runFor(20.0f);
    EXPECT_FALSE(te::NativeDialogs::isAlertShown());
}

TEST(LevelCompletion, AContinueVideoWhileNoLevelRunsChangesNothing) {
    Loop g({picture(5, 5, 3)}, {.savedLevel = 4});
    g.start();
    g.fillAll();
    g.run.runFor(1.1f);
    // Sucessfull_video acts on the reward type, and CONTINUE is the type that skips during play.
    // Setting it by hand makes the refusal depend on the state of the game alone.
    g.ads->rewardType = RT::CONTINUE;
    g.pc->Sucessfull_video();  // during the break phase
    EXPECT_TRUE(g.pc->isCompleting()) << "the running completion goes on";
    EXPECT_TRUE(g.pc->isBreakMode);
    for (int i = 0; i < 3; ++i) g.touch();
    ASSERT_TRUE(g.settle());
    ASSERT_EQ(g.lc->CurrentLevel, 5);
    EXPECT_TRUE(g.ui.clearedText->gameObject().activeSelf());
    // Called twice, since a call that got through here would move the level past 5 or start a
    // reset.
    g.pc->Sucessfull_video();  // after the completion
    g.pc->Sucessfull_video();
    g.run.runFor(2.0f);
    EXPECT_EQ(g.lc->CurrentLevel, 5);
    EXPECT_EQ(Level_Creator::levelPlayCounter, 0) << "no reset started";
    EXPECT_FALSE(g.pc->isReseting);

    // During play a video of another type does not skip either.
    g.pc->NextLevel_Click();
    ASSERT_TRUE(g.settle());
    g.ads->rewardType = RT::COINEARN;
    g.pc->Sucessfull_video();
    g.run.runFor(2.0f);
    EXPECT_EQ(g.lc->CurrentLevel, 5);
    EXPECT_TRUE(GameData::isStarted);
}

TEST(LevelCompletion, CheckAdsFollowsTheFrequencyRule) {
    struct Case {
        int type;
        // The value before CheckAds adds one. With the number set to 2, a count of 1 becomes 2 and
        // is due, while 0 becomes 1 and is not; the timer is due at 60 s, while 59 is not enough.
        int counterBefore;
        float timer;
        int level;
        bool ready, allowed, shows;
    };
    const Case cases[] = {
        // rule 0: by count
        {0, 1, 0, 5, true, true, true},
        {0, 0, 999, 5, true, true, false},
        {0, 1, 0, 5, false, true, false},
        {0, 1, 0, 4, true, true, false},
        {0, 1, 0, 5, true, false, false},
        // rule 1: by play time
        {1, 5, 59, 5, true, true, false},
        {1, 0, 60, 5, true, true, true},
        // rule 2: either
        {2, 1, 0, 5, true, true, true},
        {2, 0, 60, 5, true, true, true},
        {2, 0, 59, 5, true, true, false},
        {2, 1, 60, 5, false, true, false},
        // any other rule: never
        {3, 9, 999, 9, true, true, false},
        {-1, 9, 999, 9, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " counter " << c.counterBefore << " timer "
                                        << c.timer << " level " << c.level << " ready " << c.ready);
        Loop g({picture(3, 1, 3)}, {.savedLevel = c.level, .tune = [&](CONSTATNS& v) {
                                        v.FREQUENCY_TYPE = c.type;
                                        v.FREQUENCY_NUMBER = 2;
                                        v.FREQUENCY_DURATION = 60;
                                        v.MIN_LEVEL_FOR_AD = 5;
                                    }});
        te::AdNetwork& net = g.run.scene().system<te::AdNetwork>();
        if (c.ready) {
            g.ads->Fetch_Interstitial();
            net.fill(AdFormat::Interstitial);
            ASSERT_TRUE(g.ads->isInterstitialAvailable());
        }
        g.ads->isIntersitialAllowed = c.allowed;
        Custom_Advertisment::ad_counter = c.counterBefore;
        Custom_Advertisment::ad_timer = c.timer;
        te::EventOutbox::shared().close();
        g.pc->CheckAds();
        EXPECT_EQ(net.showing().has_value(), c.shows);
        // The call is counted whatever keeps the ad back, a low level or no loaded ad included: 1
        // becomes 2 and stays there. A shown ad sets the count and the timer back to 0.
        EXPECT_EQ(Custom_Advertisment::ad_counter, c.shows ? 0 : c.counterBefore + 1);
        if (c.shows) {
            EXPECT_FLOAT_EQ(Custom_Advertisment::ad_timer, 0);
            std::vector<std::string> ev;
            for (const std::string& e : eventNames())
                if (e.find("VideoIntersitial") != std::string::npos) ev.push_back(e);
            // Attribution first, then the social wrapper (which records nothing), then analytics.
            EXPECT_EQ(
                ev, (std::vector<std::string>{"attribution VideoIntersitial", "analytics VideoIntersitial"}));
        } else {
            EXPECT_EQ(count(eventNames(), "VideoIntersitial"), 0);
        }
    }
}

TEST(LevelCompletion, MovingOnChecksInterstitialsWhenTheFadeCoversTheScreen) {
    Loop g({picture(3, 1, 3)}, {.savedLevel = 4});
    te::AdNetwork& net = g.run.scene().system<te::AdNetwork>();
    g.start();
    g.complete();
    ASSERT_TRUE(g.settle());
    g.ads->Fetch_Interstitial();
    net.fill(AdFormat::Interstitial);
    // The next check makes it 2, so with level 5 reached by the completion the ad is due.
    Custom_Advertisment::ad_counter = 1;
    g.pc->NextLevel_Click();
    // 0.4 s and 0.5 s lie around the 0.45 s at which the fade covers the screen, so the ad does
    // not cut into a visible board.
    g.run.runFor(0.4f);
    EXPECT_FALSE(net.showing().has_value());
    EXPECT_EQ(Custom_Advertisment::ad_counter, 1);
    g.run.runFor(0.1f);
    EXPECT_TRUE(net.showing().has_value()) << "level 5, the second move on";
    EXPECT_EQ(Custom_Advertisment::ad_counter, 0);
}

}  // namespace

// The painted count is cleared when the board is replaced, not when the reset ends: a fill before
// that is lost with the old board, one after it belongs to the new heap. The test stands after the
// unnamed namespace, whose using declarations are still visible here.
TEST(LevelCompletion, FillsDuringTheResetCountOnlyOnceTheNewBoardIsBuilt) {
    Loop g({picture(3, 1, 3), picture(4, 1, 4)});
    g.start();
    g.complete();
    ASSERT_TRUE(g.settle());
    g.pc->NextLevel_Click();
    g.run.runFor(0.2f);
    g.pc->UpdatePaintedCounter(1, false);  // the old board, under the fade
    g.run.runFor(0.4f);                    // the new board exists; the fade still covers it
    ASSERT_TRUE(g.pc->isReseting);
    ASSERT_EQ(g.lc->requireCounter, 4);
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    g.pc->UpdatePaintedCounter(1, false);  // a loose cube of the new heap standing on a hole
    EXPECT_EQ(g.pc->PaintedCounter, 1);
    ASSERT_TRUE(g.settle(2.0f));
    // Cleared a second time at the end of the reset, the count would stay one short although a
    // hole of the new board is already filled.
    EXPECT_EQ(g.pc->PaintedCounter, 1) << "the reset does not forget it";
}
