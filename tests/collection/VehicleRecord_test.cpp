#include "collection/VehicleRecord.h"

#include <gtest/gtest.h>

#include "CollectionGame.h"
#include "collection/CarouselScroll.h"
#include "collection/Character_Item.h"
#include "engine/storage/CheckedPrefs.h"
#include "services/Custom_Advertisment.h"
#include "ui/Velo_Events.h"

using namespace tessera;

using namespace collection_test;

// The tile window and the carousel are two front-ends over one record.

TEST(VehicleRecord, AVideoCountedByOneFrontEndIsSeenByTheOtherAndCountsOnce) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    constexpr int kThree = 3;
    // A video asked for by the carousel, for the model in its centre.
    g.carousel().Character_Window_Click(false);
    g.runner->runFor(0.5f);
    g.c().garageWindow->getComponent<CarouselScroll>()->Focus(kThree);  // scrolled there
    g.runner->runFor(0.5f);
    EXPECT_EQ(Characters_cls::currentSelected, kThree);
    ASSERT_TRUE(g.rewardedReady());
    g.tap(*g.c().garageVideo);
    g.watchVideo();
    EXPECT_EQ(g.carousel().item(kThree)->watchedVideoAmount, 1);
    EXPECT_EQ(g.carousel().req_Video_lbl->text(), "2 LEFT");
    // … seen at once by the tile window, which counted nothing itself.
    g.tiles().RefreshCharacters_UI();
    EXPECT_EQ(g.tile(kThree).watchedVideoAmount, 1);
    EXPECT_EQ(g.caption(g.tile(kThree).lbl_require_video), "2 LEFT");
    EXPECT_EQ(te::CheckedPrefs::getInt("watched_v_3", 0), 1);
    // Then one from the tile window for another vehicle: only that one counts.
    g.tap(*g.c().garageClose);
    g.runner->runFor(0.5f);
    EXPECT_FALSE(g.c().garageWindow->activeSelf());
    g.openCollection();
    ASSERT_TRUE(g.c().window->activeSelf());
    ASSERT_TRUE(g.rewardedReady());
    g.tap(g.buttonOf(g.tile(1).video_btn));
    g.watchVideo();
    EXPECT_EQ(g.tile(1).watchedVideoAmount, 1);
    EXPECT_EQ(g.tile(kThree).watchedVideoAmount, 1) << "the carousel's remembered vehicle is not counted again";
    EXPECT_EQ(te::CheckedPrefs::getInt("watched_v_3", 0), 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("watched_v_1", 0), 1);
}

TEST(VehicleRecord, AnUnlockByOneIsNeverUndoneByTheOthersSave) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.carousel().UnlockCharacter(9);
    // The tile window saves whatever it holds: the carousel's unlock is in it.
    g.tiles().Write_Achievement_Data();
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS9", 0), 1);
    g.tiles().RefreshCharacters_UI();
    EXPECT_TRUE(active(g.tile(9).select_btn));
    // And the other way round: a tile unlock, then the carousel's own save.
    g.tiles().UnlockCharacter(11);
    g.carousel().Close_Click();
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS11", 0), 1);
    g.carousel().Refresh_Character_Stats();
    Characters_cls::currentSelected = 11;
    g.carousel().Update_GUI();
    EXPECT_TRUE(active(g.carousel().select_Btn));
}

TEST(VehicleRecord, StoredFlagsAndCountersOnlyGoUpWhenASecondReaderJoins) {
    te::PlayerPrefs::deleteAll();
    te::CheckedPrefs::installKeys({"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee"});
    te::Scene scene;  // a clean record
    VehicleRecord& r = VehicleRecord::shared();
    r.ReadFlags(4, 2);
    EXPECT_EQ(r.ScS, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(r.ScurrentSelected, 2);
    r.ScS[1] = 1;
    te::CheckedPrefs::setInt("ScS2", 1);  // written by an earlier run of the other front-end
    te::CheckedPrefs::setInt("ScS1", 0);
    te::CheckedPrefs::setInt("ScurrentSelected", 3);
    r.ReadFlags(4, 2);
    EXPECT_EQ(r.ScS, (std::vector<int>{0, 1, 1, 0})) << "a stored 0 never locks, a stored 1 unlocks";
    EXPECT_EQ(r.ScurrentSelected, 2) << "the selection in memory is the newer one";
    r.ReadCounters(7, 4);
    r.AddWatched(7);
    te::CheckedPrefs::setInt("watched_v_7", 0);
    EXPECT_EQ(r.ReadCounters(7, 4).watchedVideoAmount, 1);
    te::CheckedPrefs::setInt("watched_v_7", 5);
    EXPECT_EQ(r.ReadCounters(7, 4).watchedVideoAmount, 5);
    int index = -1;
    r.ClaimEarn(VehicleRecord::EARNER::CAROUSEL, 7);
    EXPECT_FALSE(r.TakeEarn(VehicleRecord::EARNER::TILES, index));
    EXPECT_TRUE(r.TakeEarn(VehicleRecord::EARNER::CAROUSEL, index));
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(r.TakeEarn(VehicleRecord::EARNER::CAROUSEL, index)) << "once";
    te::PlayerPrefs::deleteAll();
}
