/*
 * Plays the vehicle collection through a running game: tiles unlock by video, level, gift or test
 * switch, get selected, and raise or clear the badge. Each test makes a Fresh first and starts a
 * Game on its data folder; a second Game on the same Fresh stands for a relaunch. The state under
 * test lives both in static fields and in the saved preferences, so many checks read the two
 * separately. Where a relaunch follows, an inner scope ends the first Game before the next one
 * starts.
 */
#include "collection/Character_cls_New.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CollectionGame.h"
#include "collection/ch_button.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/Level_Creator.h"
#include "settings/XML_CONSTANTS.h"
#include "support/LogLines.h"

using namespace tessera;

using namespace collection_test;

namespace {

// The shipped tiles these tests lean on.
constexpr int kFree = 0, kTwoVideos = 1, kLevel3 = 2, kThreeVideos = 3, kGift = 5, kCoins1500 = 10, kDefault = 47;

// Turns each vehicleUnlock event in the shared outbox into text such as "vehicleID=3". It reads
// the first parameter, so such an event must carry at least one.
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
        // The fallback of -1 tells a key that was never written from a stored 0, so locked tiles
        // must be saved too.
        EXPECT_EQ(te::CheckedPrefs::getInt("ScS" + std::to_string(i), -1), free ? 1 : 0) << "saved at start";
        EXPECT_EQ(g.tile(i).Index, i);
    }
    EXPECT_EQ(Character_cls_New::ScurrentSelected, kDefault);
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kDefault);
    EXPECT_TRUE(active(g.c().vehicles->vehicles[kDefault]));
    EXPECT_FALSE(active(g.c().vehicles->vehicles[kFree]));
    // A second of frames passes first, so that a badge raised late would be caught as well.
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
    // Sound is switched on before the game starts, because the test counts how often the new-item
    // clip plays.
    te::PlayerPrefs::setInt("isSound", 1);
    {
        Game g(f.data.str());
        ASSERT_TRUE(g.ok());
        g.openCollection();
        ch_element& e = g.tile(kThreeVideos);
        const std::string newItem = AudioManager::instance->clip_New_Character.audioClip->name();
        // With 0, 1 and 2 videos watched the caption reads 3, 2 and 1 LEFT, and the tile must
        // still be locked before each tap. Only the third video unlocks it.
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
        // The counts cover all three videos, so a sound or haptic after the first or second would
        // make them too high.
        EXPECT_EQ(g.played(newItem), 1);
        EXPECT_EQ(Game::haptics(te::HapticKind::ImpactMedium), 1);
        EXPECT_EQ(unlockEvents(), std::vector<std::string>{"vehicleID=3"});
        EXPECT_EQ(Character_cls_New::ScurrentSelected, kDefault) << "an unlock does not select";
        EXPECT_EQ(e.watchedVideoAmount, 3);
    }
    Game again(f.data.str());
    // Everything here comes from the saved preferences: the first game is gone, and the unlock and
    // the video count must both have been stored.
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
    // Earlier requests are dropped, so the check for silence below sees only what the unlock
    // itself causes.
    te::Haptics::clear();
    // As the completion does: the level number moved on to 3, then the check and the badges.
    Level_Creator::instance->CurrentLevel = 3;
    g.tiles().CheckForUnlock();
    g.tiles().RefreshNofication();
    // Level 3 is just enough for the "3 LEVELS" tile, while tile 4 needs 6 and must stay locked.
    EXPECT_EQ(g.tiles().ScS[kLevel3], 1);
    EXPECT_EQ(g.tiles().ScS[4], 0) << "6 LEVELS waits";
    EXPECT_EQ(Character_cls_New::c_notificationStatus, 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("c_notificationStatus", 0), 1);
    EXPECT_TRUE(active(g.c().badge));
    EXPECT_TRUE(te::Haptics::requests().empty()) << "no haptic for a level unlock";
    EXPECT_TRUE(unlockEvents().empty());

    g.openCollection();
    // The window was left on the themes, so showing the vehicles proves that it picks its tab anew
    // when it opens after an unlock.
    EXPECT_TRUE(g.tiles().velo_characterParent->activeSelf());
    EXPECT_FALSE(g.tiles().velo_themeParent->activeSelf());
    EXPECT_EQ(Character_cls_New::c_notificationStatus, 0);
    EXPECT_FALSE(active(g.c().badge)) << "cleared 0.5 s after the window opened";
    g.tap(*g.c().closeButton);
    g.runner->runFor(0.5f);
    // The cleared flag goes to the store with the collection's next save.
    g.tiles().Write_Achievement_Data();
    // With -1 as the fallback, a missing key would fail here; the 0 must really have been written.
    EXPECT_EQ(te::CheckedPrefs::getInt("c_notificationStatus", -1), 0);
}

TEST(Character_cls_New, CoinAndLevelButtonsChangeNothingButTheLevelOneComplains) {
    Fresh f;
    te::PlayerPrefs::setInt("isSound", 1);
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.openCollection();
    te::Haptics::clear();
    // A copy of every tile's state, so the comparisons below also notice a change to a tile that
    // was not tapped.
    const std::vector<int> before = g.tiles().ScS;
    g.tap(g.buttonOf(g.tile(kCoins1500).coin_btn));
    EXPECT_EQ(g.tiles().ScS, before);
    // This has to be checked before the level button is tapped, since that tap does request a
    // haptic.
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
        // The two classes each expose a selection, and both must follow the tap.
        EXPECT_EQ(Characters_cls::ScurrentSelected, kFree) << "one selection for both front-ends";
        EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kFree);
        // Every model is checked, so the default one at 47 must have been switched off as the free
        // one came on.
        for (size_t i = 0; i < g.c().vehicles->vehicles.size(); ++i)
            EXPECT_EQ(active(g.c().vehicles->vehicles[i]), i == kFree) << i;
        // The window takes time to close after a selection, so its root is checked only after a
        // second.
        g.runner->runFor(1.0f);
        EXPECT_FALSE(g.c().window->activeSelf());
    }
    Game again(f.data.str());
    EXPECT_EQ(Vehicle_Manager::currentVehicleIndex, kFree);
}

// Setting the variable is followed by on_XML_Loaded, the call that announces new values. The
// unlock must reach the saved preferences as well as the list in memory; tile 30 serves as the
// sample.
TEST(Character_cls_New, TheTestSwitchUnlocksEverything) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    XML_CONSTANTS::instance->VARIABLE.TEST_STATUS_UPGRADE = 1;
    XML_CONSTANTS::on_XML_Loaded();
    for (int i = 0; i < Character_cls_New::character_Count; ++i) EXPECT_EQ(g.tiles().ScS[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS30", 0), 1);
}

// The index starts at 7, so a name that fails to parse is seen to leave it alone. The whole name
// must be a number: "3x" is refused although it begins with a digit. A negative such as "-2" is
// accepted as it stands.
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
            // The captured lines are copied out before the log capture ends with this scope.
            te::testing::LogLines log;
            e.GetIndex();
            lines = log.lines;
        }
        EXPECT_EQ(e.Index, c.index);
        // The empty check comes first because back() needs at least one line. For the empty name
        // the expected line ends right after "Error at ".
        EXPECT_EQ(!lines.empty() && lines.back() == std::string("Error at ") + c.name, c.logged);
    }
}

// Each locked tile says how it comes: videos with the video sign beside the count, a level, coins,
// and a gift-only tile "GIFT" with the gift sign, as a caption that takes no press. A gift once
// given shows its select button instead. With TESSERA_TILE_SHOTS set, the gift's row is kept as a
// picture there.
TEST(Character_cls_New, EachLockedTileSaysHowItComes) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.openCollection();
    // Names the parts of a tile that are active, joined by a plus. A tile showing both select and
    // video would give "select+video", so comparing with a single name also proves that the other
    // parts are hidden.
    auto shownOf = [&](int i) {
        ch_element& e = g.tile(i);
        std::string s;
        for (auto [name, go] : {std::pair{"select", &e.select_btn},
                                {"video", &e.video_btn},
                                {"level", &e.distance_btn},
                                {"coins", &e.coin_btn},
                                {"gift", &e.gift_tag}})
            if (active(*go)) s += s.empty() ? name : std::string("+") + name;
        return s;
    };
    // Searches the whole subtree under the object for a given name, so the sign may sit at any
    // depth.
    auto hasChild = [](const te::Ref<te::GameObject>& go, const char* name) {
        std::vector<te::RectTransform*> all;
        go->getComponentsInChildren(all, true);
        return std::any_of(all.begin(), all.end(),
                           [&](te::RectTransform* t) { return t->gameObject().name() == name; });
    };
    struct Case {
        int tile;
        const char* shown;
    };
    for (const Case& c : {Case{kFree, "select"}, Case{kTwoVideos, "video"}, Case{kLevel3, "level"},
                          Case{kGift, "gift"}, Case{kCoins1500, "coins"}}) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(shownOf(c.tile), c.shown);
    }
    EXPECT_TRUE(hasChild(g.tile(kTwoVideos).video_btn, "videoIcon")) << "\"2 LEFT\" counts videos";
    ch_element& gift = g.tile(kGift);
    EXPECT_TRUE(hasChild(gift.gift_tag, "giftIcon"));
    EXPECT_EQ(gift.gift_tag->getComponentInChildren<te::Text>(true)->text(), "GIFT");
    // Without a Button below it, the tag has nothing that could take a press.
    EXPECT_EQ(gift.gift_tag->getComponentInChildren<te::Button>(true), nullptr)
        << "nothing on the tile earns it";

    // The picture is optional: without the variable, or where no offscreen context can be made,
    // the test goes on with its checks.
    if (const char* keep = std::getenv("TESSERA_TILE_SHOTS")) {
        auto gl = te::OffscreenContext::create(540, 960);
        if (gl) {
            // Scrolled so the gift's row stands in the window.
            auto* rt = gift.transform().parent()->gameObject().getComponent<te::RectTransform>();
            rt->setAnchoredPosition(rt->anchoredPosition() + te::Vector2{0, 400});
            // A frame is run after scrolling so that the moved row is laid out and drawn before
            // the capture. The scroll is taken back afterwards, leaving the list as it was.
            g.runner->step();
            te::Png::write(std::string(keep) + "/gift_row.png", te::FrameCapture::read());
            rt->setAnchoredPosition(rt->anchoredPosition() - te::Vector2{0, 400});
        }
    }

    // The retention gift unlocks it through the carousel: the tile then offers it like any other.
    g.carousel().UnlockCharacter(kGift);
    // The unlock comes from the carousel, so the tiles are refreshed before their buttons are
    // read.
    g.tiles().RefreshCharacters_UI();
    EXPECT_EQ(shownOf(kGift), "select");
}

// The badge flag an opened window cleared is stored when the window goes, or at quit if it is still
// open: a relaunch with no other save in between shows no badge.
TEST(Character_cls_New, AWindowOpenedOnceLeavesNoBadgeForTheNextLaunch) {
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed, then killed" : "left open, then quit");
        // Made inside the loop, so that the second case does not start from what the first one
        // saved.
        Fresh f;
        {
            Game g(f.data.str());
            ASSERT_TRUE(g.ok());
            // The next launch is a second session, which shows the badge if the flag says so.
            Level_Creator::instance->CurrentLevel = 3;
            g.tiles().CheckForUnlock();
            // The stored flag must be 1 at this point; otherwise the 0 after the relaunch would
            // prove nothing about clearing it.
            ASSERT_EQ(te::CheckedPrefs::getInt("c_notificationStatus", 0), 1);
            g.openCollection();
            // This is the value in memory. Storing it is left to the close or the quit below.
            ASSERT_EQ(Character_cls_New::c_notificationStatus, 0);
            if (closeFirst) {
                g.tap(*g.c().closeButton);
                // The second lets the closing motion finish, since the window's root goes inactive
                // only at its end.
                g.runner->runFor(1.0f);
                ASSERT_FALSE(g.c().window->activeSelf());
            } else {
                // The window is still open here, so the quit is the only chance left to store the
                // cleared flag.
                g.scene->applicationQuit();
            }
            // No other save: the game ends here (a kill, or right after the quit).
        }
        Game again(f.data.str());
        ASSERT_TRUE(again.ok());
        again.runner->runFor(1.0f);
        // The new game reads the flag from the store, so a 1 left there would come back here and
        // light the badge.
        EXPECT_EQ(Character_cls_New::c_notificationStatus, 0);
        EXPECT_FALSE(active(again.c().badge));
    }
}
