/*
 * Takes the themes through the whole game: choosing them, earning them by videos or levels, and
 * telling them apart on screen. A choice is stored and passed on to the day and night looks, which
 * set the camera's sky and the brightness of the cubes. Level themes are unlocked at start-up from
 * the stored high score, so those tests end one game and start another over the same folder.
 */
#include "collection/Theme_cls_new.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CollectionGame.h"
#include "collection/DayNight_Manager.h"
#include "collection/ThemeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "services/Custom_Advertisment.h"
#include "settings/GameData.h"
#include "settings/Game_Manager.h"

using namespace tessera;

using namespace collection_test;

namespace {
// Positions in the shipped theme list, which must keep this order. Of the locked ones, sunset asks
// for 2 videos, mint for level 10 and ocean for 2k coins.
constexpr int kDay = 0, kNight = 1, kSunset = 2, kMint = 3, kOcean = 5;
}

TEST(Theme_cls_new, TheNightThemeTurnsTheSceneToNightAndTheDayThemeBack) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    DayNight_Manager& dn = *g.c().dayNight;
    te::Camera* cam = g.refs.camera->getComponent<te::Camera>();
    // Kept before any theme is chosen, to compare with the sky once the day theme is back.
    const te::Color daySky = cam->gradientTop;
    EXPECT_TRUE(dn.isDay);
    g.openCollection();
    g.tap(*g.c().themesTab);
    Theme_cls_new& t = *g.c().themes;
    g.tap(g.buttonOf(t.entry(kNight)->select_btn));
    g.runner->step();
    EXPECT_EQ(Theme_cls_new::ScurrentThemeSelected, kNight);
    // The default of -1 tells a missing entry from theme 0, which is a real choice.
    EXPECT_EQ(te::CheckedPrefs::getInt("ScurrentThemeSelected", -1), kNight);
    EXPECT_FALSE(dn.isDay);
    EXPECT_TRUE(dn.nightShown());
    EXPECT_EQ(cam->gradientTop, dn.night.backgroundTop);
    EXPECT_FLOAT_EQ(ThemeManager::instance->movingcube_Mat_Instance->getFloat("_OverallBrightNess"),
                    dn.night.cubeBrightness);
    // A new level keeps the night.
    Level_Creator::instance->CreateLevel(-1);
    g.runner->runFor(0.6f);
    EXPECT_EQ(cam->gradientTop, dn.night.backgroundTop);
    // Theme 2 and above store the choice and show their own look; the flag stays.
    g.openCollection();
    g.tap(*g.c().themesTab);
    // Sunset has to be unlocked and its entry refreshed before its select button can be tapped.
    t.UnlockCharacter(kSunset);
    t.RefreshCharacters_UI();
    g.tap(g.buttonOf(t.entry(kSunset)->select_btn));
    g.runner->step();
    EXPECT_EQ(te::CheckedPrefs::getInt("ScurrentThemeSelected", -1), kSunset);
    EXPECT_FALSE(dn.isDay);
    EXPECT_FALSE(dn.nightShown());
    // A theme's look is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(dn.themeLooks[kSunset]);
    EXPECT_EQ(cam->gradientTop, dn.themeLooks[kSunset]->backgroundTop);
    // Day again.
    t.Select_Click(kDay);
    g.runner->step();
    EXPECT_TRUE(dn.isDay);
    EXPECT_EQ(cam->gradientTop, daySky);
    EXPECT_FLOAT_EQ(ThemeManager::instance->movingcube_Mat_Instance->getFloat("_OverallBrightNess"), 0);
}

TEST(Theme_cls_new, TheSelectedThemeIsAppliedAtTheNextStart) {
    Fresh f;
    {
        Game g(f.data.str());
        // No frame is run after the choice, so it must be stored by the call itself or as the game
        // closes.
        g.c().themes->Select_Click(kNight);
    }
    Game again(f.data.str());
    EXPECT_FALSE(again.c().dayNight->isDay);
    EXPECT_TRUE(again.c().dayNight->nightShown());
}

TEST(Theme_cls_new, CaptionsAndALevelThemeThatUnlocksOnlyAtStartUp) {
    Fresh f;
    {
        Game g(f.data.str());
        Theme_cls_new& t = *g.c().themes;
        EXPECT_EQ(g.caption(t.entry(kSunset)->lbl_require_video), "2 LEFT");
        EXPECT_EQ(g.caption(t.entry(kMint)->lbl_require_distance), "10m");
        EXPECT_EQ(g.caption(t.entry(kOcean)->lbl_require_coin), "<sprite=0>2k");
        EXPECT_EQ(t.StS[kMint], 0);
        Game_Manager::HighScore = 12;  // reached during the run: nothing until the next start
        EXPECT_EQ(t.StS[kMint], 0);
        // The next game reads the score from storage, not from the static set above. The 12 stored
        // here is past the 10 that mint asks for.
        te::PlayerPrefs::setInt("HighScore", 12);
        Game_Manager::instance->WriteData();
    }
    Game again(f.data.str());
    EXPECT_EQ(Game_Manager::HighScore, 12);
    EXPECT_EQ(again.c().themes->StS[kMint], 1);
    EXPECT_EQ(Theme_cls_new::t_notificationStatus, 1);
}

// Each theme is paid for with videos, coins or levels: each must look like itself in play. With
// TESSERA_THEME_SHOTS set to a folder the pictures are kept there to be looked at.
TEST(Theme_cls_new, EveryThemeLooksDifferentInPlay) {
    auto gl = te::OffscreenContext::create(540, 960);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here";
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Theme_cls_new& t = *g.c().themes;
    // The press is held for three frames and then released, as a finger would, which starts the
    // level.
    g.runner->press({270, 500});
    g.runner->step(3);
    g.runner->release({270, 500});
    g.runner->runFor(1.0f);
    ASSERT_TRUE(GameData::isStarted) << "in play";
    const char* keep = std::getenv("TESSERA_THEME_SHOTS");
    std::vector<te::Picture> shots;
    for (int i = 0; i < t.character_Count; ++i) {
        t.UnlockCharacter(i);
        t.Select_Click(i);
        // The new look gets a few frames to be applied and drawn before the picture is read.
        g.runner->runFor(0.3f);
        shots.push_back(te::FrameCapture::read());
        // The comparison below walks two pictures with one offset, so each must have the expected
        // size.
        ASSERT_EQ(shots.back().width, 540);
        if (keep) te::Png::write(std::string(keep) + "/theme_" + std::to_string(i) + ".png", shots.back());
    }
    // Each pair is compared once. A pixel differs when one of its colours is off by more than 16,
    // and a tenth of them must: 51840 of the 518400 in a 540 by 960 picture.
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b) {
            const auto& pa = shots[a].pixels;
            const auto& pb = shots[b].pixels;
            size_t differing = 0;
            for (size_t i = 0; i < pa.size(); i += 4) {
                int most = 0;
                for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(pa[i + k] - pb[i + k]));
                differing += most > 16 ? 1 : 0;
            }
            EXPECT_GE(differing * 10, pa.size() / 4) << "themes " << a << " and " << b << ": " << differing
                                                     << " of " << pa.size() / 4 << " pixels differ";
        }
}

TEST(Theme_cls_new, CompletingTheThemesLevelUnlocksItAtTheNextStart) {
    Fresh f;
    // The folder is shared by both rounds: level 9 is stored first and leaves mint locked, then
    // level 10 raises the score to exactly what mint asks for.
    for (int level : {9, 10}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        {
            Game g(f.data.str());
            ASSERT_TRUE(g.ok());
            // Set by hand so that finishing counts for this level without playing the ones before
            // it.
            g.refs.level->CurrentLevel = level;
            // The level runs from its first touch; finishing it by a skip is the shortest completion.
            GameData::isStarted = true;
            g.refs.player->LevelFinished(true, false);
            g.runner->runFor(1.0f);
            EXPECT_EQ(Game_Manager::HighScore, level) << "the score is the highest level completed";
            EXPECT_EQ(te::PlayerPrefs::getInt("HighScore", 0), level)
                << "stored at once, not at the next pause";
            EXPECT_EQ(g.c().themes->StS[kMint], 0) << "unlocks only at start-up";
        }
        Game again(f.data.str());
        EXPECT_EQ(again.c().themes->StS[kMint], level >= 10 ? 1 : 0);
    }
}

TEST(Theme_cls_new, AThemeVideoCountsForTheThemeOnly) {
    Fresh f;
    Game g(f.data.str());
    Theme_cls_new& t = *g.c().themes;
    g.openCollection();
    g.tap(*g.c().themesTab);
    // The local network offers a video only after a delay, so the button is tapped once one is
    // ready.
    ASSERT_TRUE(g.rewardedReady());
    g.tap(g.buttonOf(t.entry(kSunset)->video_btn));
    // The tap sets the reward type before the video ends, and the type decides what the payout is
    // for.
    EXPECT_EQ(Custom_Advertisment::instance->rewardType, Custom_Advertisment::REWARD_TYPE::THEME_EARN);
    g.watchVideo();
    EXPECT_EQ(t.entry(kSunset)->watchedVideoAmount, 1);
    // Theme and vehicle counts are stored under the same index and differ only in the "t_" prefix,
    // so both keys are read.
    EXPECT_EQ(te::CheckedPrefs::getInt("t_watched_v_2", 0), 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("watched_v_2", 0), 0) << "not the vehicle of the same index";
    EXPECT_EQ(g.caption(t.entry(kSunset)->lbl_require_video), "1 LEFT");
}
