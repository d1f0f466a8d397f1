#include "collection/Character_cls_New.h"

#include <gtest/gtest.h>

#include "CollectionGame.h"
#include "collection/ch_button.h"
#include "engine/core/Log.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/Level_Creator.h"
#include "settings/XML_CONSTANTS.h"
#include "support/LogLines.h"

using namespace tessera;

using namespace collection_test;

namespace {

// The shipped tiles these tests lean on.
constexpr int kFree = 0, kTwoVideos = 1, kLevel3 = 2, kThreeVideos = 3, kGift = 5, kCoins1500 = 10, kDefault = 47;

std::vector<std::string> unlockEvents() {
    std::vector<std::string> out;
    for (auto& e : te::EventOutbox::shared().tail())
        if (e.name == "vehicleUnlock") out.push_back(e.params.at(0).name + "=" + e.params.at(0).valueText());
    return out;
}

}  // namespace

TEST(Character_cls_New, FreshInstallUnlocksOnlyFreeTilesSelectsTheDefaultAndShowsNoBadge) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Character_cls_New& t = g.tiles();
    ASSERT_EQ(Character_cls_New::character_Count, 53);
    for (int i = 0; i < Character_cls_New::character_Count; ++i) {
        SCOPED_TRACE(i);
        const bool free = g.tile(i).unlock_Type == ch_element::UNLOCKTYPE::FREE;
        EXPECT_EQ(t.ScS[static_cast<size_t>(i)], free ? 1 : 0);
        EXPECT_EQ(te::CheckedPrefs::getInt("ScS" + std::to_string(i), -1), free ? 1 : 0) << "saved at start";
        EXPECT_EQ(g.tile(i).Index, i);
    }
    EXPECT_EQ(Character_cls_New::ScurrentSelected, kDefault);
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kDefault);
    EXPECT_TRUE(active(g.c().vehicles->vehicles[kDefault]));
    EXPECT_FALSE(active(g.c().vehicles->vehicles[kFree]));
    g.runner->runFor(1.0f);
    EXPECT_FALSE(active(g.c().badge));
    // Captions of the locked kinds.
    EXPECT_EQ(g.caption(g.tile(kTwoVideos).lbl_require_video), "2 LEFT");
    EXPECT_EQ(g.caption(g.tile(kLevel3).lbl_require_distance), "3 LEVELS");
    EXPECT_EQ(g.caption(g.tile(kCoins1500).lbl_require_coin), "<sprite=0> 1.5k");
    EXPECT_TRUE(active(g.tile(kFree).select_btn));
    EXPECT_FALSE(active(g.tile(kGift).select_btn) || active(g.tile(kGift).video_btn)) << "a gift has no button";
}

TEST(Character_cls_New, ThreeWatchedVideosUnlockATileAndTheCounterSurvivesARestart) {
    Fresh f;
    te::PlayerPrefs::setInt("isSound", 1);
    {
        Game g(f.data.str());
        ASSERT_TRUE(g.ok());
        g.openCollection();
        ch_element& e = g.tile(kThreeVideos);
        const std::string newItem = AudioManager::instance->clip_New_Character.audioClip->name();
        for (int watched = 0; watched < 3; ++watched) {
            SCOPED_TRACE(watched);
            EXPECT_EQ(g.caption(e.lbl_require_video), std::to_string(3 - watched) + " LEFT");
            EXPECT_EQ(g.tiles().ScS[kThreeVideos], 0);
            ASSERT_TRUE(g.rewardedReady());
            g.tap(g.buttonOf(e.video_btn));
            g.watchVideo();
        }
        EXPECT_EQ(g.tiles().ScS[kThreeVideos], 1);
        EXPECT_TRUE(active(e.select_btn));
        EXPECT_FALSE(active(e.video_btn));
        EXPECT_EQ(g.played(newItem), 1);
        EXPECT_EQ(Game::haptics(te::HapticKind::ImpactMedium), 1);
        EXPECT_EQ(unlockEvents(), std::vector<std::string>{"vehicleID=3"});
        EXPECT_EQ(Character_cls_New::ScurrentSelected, kDefault) << "an unlock does not select";
        EXPECT_EQ(e.watchedVideoAmount, 3);
    }
    Game again(f.data.str());
    EXPECT_EQ(again.tiles().ScS[kThreeVideos], 1);
    EXPECT_EQ(again.tile(kThreeVideos).watchedVideoAmount, 3);
    EXPECT_EQ(te::CheckedPrefs::getInt("watched_v_3", 0), 3);
}

TEST(Character_cls_New, ALevelUnlockIsSilentRaisesTheBadgeAndTheWindowOpensOnTheVehicles) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.tap(*g.c().collectionButton);
    g.tap(*g.c().themesTab);  // the player left the window on the themes
    g.tap(*g.c().closeButton);
    g.runner->runFor(1.0f);
    te::Haptics::clear();
    // As the completion does: the level number moved on to 3, then the check and the badges.
    Level_Creator::instance->CurrentLevel = 3;
    g.tiles().CheckForUnlock();
    g.tiles().RefreshNofication();
    EXPECT_EQ(g.tiles().ScS[kLevel3], 1);
    EXPECT_EQ(g.tiles().ScS[4], 0) << "6 LEVELS waits";
    EXPECT_EQ(Character_cls_New::c_notificationStatus, 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("c_notificationStatus", 0), 1);
    EXPECT_TRUE(active(g.c().badge));
    EXPECT_TRUE(te::Haptics::requests().empty()) << "no haptic for a level unlock";
    EXPECT_TRUE(unlockEvents().empty());

    g.openCollection();
    EXPECT_TRUE(g.tiles().velo_characterParent->activeSelf());
    EXPECT_FALSE(g.tiles().velo_themeParent->activeSelf());
    EXPECT_EQ(Character_cls_New::c_notificationStatus, 0);
    EXPECT_FALSE(active(g.c().badge)) << "cleared 0.5 s after the window opened";
    g.tap(*g.c().closeButton);
    g.runner->runFor(0.5f);
    // The cleared flag goes to the store with the collection's next save.
    g.tiles().Write_Achievement_Data();
    EXPECT_EQ(te::CheckedPrefs::getInt("c_notificationStatus", -1), 0);
}

TEST(Character_cls_New, CoinAndLevelButtonsChangeNothingButTheLevelOneComplains) {
    Fresh f;
    te::PlayerPrefs::setInt("isSound", 1);
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.openCollection();
    te::Haptics::clear();
    const std::vector<int> before = g.tiles().ScS;
    g.tap(g.buttonOf(g.tile(kCoins1500).coin_btn));
    EXPECT_EQ(g.tiles().ScS, before);
    EXPECT_TRUE(te::Haptics::requests().empty());
    const std::string error = AudioManager::instance->clip_Error.audioClip->name();
    g.tap(g.buttonOf(g.tile(kLevel3).distance_btn));
    EXPECT_EQ(g.tiles().ScS, before);
    EXPECT_EQ(g.played(error), 1);
    EXPECT_EQ(Game::haptics(te::HapticKind::NotificationError), 1);
    EXPECT_TRUE(g.c().window->activeSelf()) << "the window stays open";
}

TEST(Character_cls_New, SelectingATileShowsItsModelOnTheScooperAndClosesTheWindow) {
    Fresh f;
    {
        Game g(f.data.str());
        ASSERT_TRUE(g.ok());
        g.openCollection();
        g.tap(g.buttonOf(g.tile(kFree).select_btn));
        EXPECT_EQ(Character_cls_New::ScurrentSelected, kFree);
        EXPECT_EQ(Characters_cls::ScurrentSelected, kFree) << "one selection for both front-ends";
        EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kFree);
        for (size_t i = 0; i < g.c().vehicles->vehicles.size(); ++i)
            EXPECT_EQ(active(g.c().vehicles->vehicles[i]), i == kFree) << i;
        g.runner->runFor(1.0f);
        EXPECT_FALSE(g.c().window->activeSelf());
    }
    Game again(f.data.str());
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kFree);
}

TEST(Character_cls_New, TheTestSwitchUnlocksEverything) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    XML_CONSTANTS::instance->VARIABLE.TEST_STATUS_UPGRADE = 1;
    XML_CONSTANTS::on_XML_Loaded();
    for (int i = 0; i < Character_cls_New::character_Count; ++i) EXPECT_EQ(g.tiles().ScS[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS30", 0), 1);
}

TEST(ch_element, ANameThatIsNoNumberIsLoggedAndKeepsTheIndex) {
    te::Scene scene;
    struct Case {
        const char* name;
        int index;
        bool logged;
    };
    for (const Case& c : {Case{"12", 12, false}, Case{"x3", 7, true}, Case{"3x", 7, true}, Case{"", 7, true},
                          Case{"-2", -2, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        auto& e = scene.createObject(c.name).addComponent<ch_element>();
        e.Index = 7;
        {
            te::testing::LogLines log;
            e.GetIndex();
            lines = log.lines;
        }
        EXPECT_EQ(e.Index, c.index);
        EXPECT_EQ(!lines.empty() && lines.back() == std::string("Error at ") + c.name, c.logged);
    }
}
