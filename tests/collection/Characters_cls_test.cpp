#include "collection/Characters_cls.h"

#include <gtest/gtest.h>

#include "CollectionGame.h"
#include "collection/Character_Item.h"
#include "collection/PreviewRotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/storage/CheckedPrefs.h"
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"
#include "app/bot/AutoplayBot.h"

using namespace tessera;

using namespace collection_test;

namespace {

// One carousel item alone, its zoomed visual at world x.
struct OneItem {
    te::SceneRunner run{1.0f / 30.0f};
    Character_Item* item = nullptr;
    te::GameObject* zoom = nullptr;
    PreviewRotator* rotator = nullptr;
    OneItem() {
        te::PlayerPrefs::deleteAll();
        auto& go = run.scene().createObject("4");
        go.setActive(false);
        zoom = &run.scene().createObject("zoom", &go.transform());
        rotator = &run.scene().createObject("model", &zoom->transform()).addComponent<PreviewRotator>();
        item = &go.addComponent<Character_Item>();
        item->Index = 4;
        item->zoomTransform = zoom;
        go.setActive(true);
    }
    void at(float x) {
        zoom->transform().setPosition({x, 0, 0});
        run.step();
    }
};

}  // namespace

TEST(Character_Item, ScalesByItsDistanceFromTheCentreAndTurnsOnlyThere) {
    struct Case {
        float x, scale;
        bool middle;
    };
    OneItem o;
    for (const Case& c : {Case{0.0f, 1.0f, true}, Case{0.1f, 0.85f, true}, Case{-0.2f, 0.7f, false},
                          Case{0.4f, 0.4f, false}, Case{-1.5f, 0.4f, false}, Case{0.05f, 0.925f, true}}) {
        SCOPED_TRACE(c.x);
        o.at(c.x);
        EXPECT_NEAR(o.item->targetScale(), c.scale, 1e-5f);
        EXPECT_NEAR(o.zoom->transform().localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(o.item->isMiddle(), c.middle);
        EXPECT_EQ(o.rotator->enabled(), c.middle);
        if (c.middle) {
            EXPECT_EQ(Characters_cls::currentSelected, 4);
        }
    }
}

TEST(Character_Item, TheSwipeSoundWaitsForTheFirstSecond) {
    te::PlayerPrefs::setInt("isSound", 1);
    Fresh f;
    te::PlayerPrefs::setInt("isSound", 1);
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    const std::string swipe = AudioManager::instance->clip_Shop_Swipe.audioClip->name();
    // Item 0 sat in the centre from the start: no sound for that.
    const int atStart = g.played(swipe);
    Characters_cls& cc = g.carousel();
    cc.Character_Window_Click(false);
    g.runner->runFor(1.5f);
    const int opened = g.played(swipe);
    // A drag to the next model, well after the first second.
    auto* scroll = g.c().garageWindow->getComponentInChildren<te::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    g.runner->drag({400, 500}, {150, 500}, 0.4f);
    g.runner->runFor(1.5f);
    EXPECT_EQ(atStart, 0);
    EXPECT_GT(g.played(swipe), opened) << "a centring after the first second sounds";
    EXPECT_NE(Characters_cls::currentSelected, Characters_cls::ScurrentSelected);
}

TEST(Characters_cls, GiftsAreHiddenWhileLockedAndStayHiddenForTheRun) {
    Fresh f;
    constexpr int kGift = 5;
    {
        Game g(f.data.str());
        ASSERT_TRUE(g.ok());
        Character_Item* gift = g.carousel().item(kGift);
        ASSERT_EQ(gift->unlock_Type, UNLOCKTYPE::RETENTION);
        EXPECT_FALSE(gift->gameObject().activeSelf());
        const int before = Characters_cls::totalUnlockedCar;
        g.carousel().UnlockCharacter(kGift);  // as the retention gift does
        EXPECT_EQ(g.carousel().ScS[kGift], 1);
        EXPECT_EQ(g.tiles().ScS[kGift], 1) << "the tile window sees it at once";
        EXPECT_EQ(Characters_cls::totalUnlockedCar, before) << "gifts are not counted";
        g.runner->step();
        EXPECT_FALSE(gift->gameObject().activeSelf());
    }
    Game again(f.data.str());
    EXPECT_TRUE(again.carousel().item(kGift)->gameObject().activeSelf());
}

TEST(Characters_cls, TheThirdUnlockOfTheRunIsCountedForTheRatingPrompt) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(Characters_cls::totalUnlockedCar, 2) << "the two free vehicles";
    g.carousel().UnlockCharacter(1);
    EXPECT_EQ(Characters_cls::totalUnlockedCar, 3) << "the first earned vehicle asks for the rating";
    int reported = 0;
    for (auto& e : te::EventOutbox::shared().tail())
        reported += e.name == "vehicleUnlock" && e.params.at(0).valueText() == "1" ? 1 : 0;
    EXPECT_EQ(reported, 1);
    // The rating prompt is asked at exactly three; the count went past it, so no second ask.
    g.carousel().UnlockCharacter(3);
    EXPECT_EQ(Characters_cls::totalUnlockedCar, 4);
}

TEST(Characters_cls, SettingsEntriesDriveTheRulesAndFewerEntriesKeepTheRest) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    auto& v = XML_CONSTANTS::instance->VARIABLE;
    v.characters = std::vector<CONSTATNS::CHARACTERS>{{0, UNLOCKTYPE::FREE, 0, 0}, {1, UNLOCKTYPE::COINS, 0, 900}};
    XML_CONSTANTS::on_XML_Loaded();
    EXPECT_EQ(g.carousel().item(1)->unlock_Type, UNLOCKTYPE::COINS);
    EXPECT_FLOAT_EQ(g.carousel().item(1)->REQUIRED_COIN_AMOUNT, 900);
    EXPECT_EQ(g.carousel().item(3)->unlock_Type, UNLOCKTYPE::VIDEOS) << "as authored";
    EXPECT_EQ(g.carousel().item(3)->REQUIRED_VIDEO_AMOUNT, 3);
    // The centred model's buttons follow its rule.
    Characters_cls::currentSelected = 1;
    g.carousel().Update_GUI();
    EXPECT_TRUE(active(g.carousel().req_Coin_Btn));
    EXPECT_EQ(g.carousel().req_Coin_lbl->text(), "<sprite=0>900");
    Characters_cls::currentSelected = 3;
    g.carousel().Update_GUI();
    EXPECT_TRUE(active(g.carousel().req_Video_Btn));
    EXPECT_EQ(g.carousel().req_Video_lbl->text(), "3 LEFT");
}

TEST(Characters_cls, TheBotClosesAGarageThatOpenedOnItsOwnAndPlaysOn) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    g.scene->createObject("bot").addComponent<tessera::AutoplayBot>();
    g.carousel().Character_Window_Click(true);  // as a retention gift opens it
    ASSERT_TRUE(g.c().garageWindow->activeSelf());
    g.runner->runFor(2.0f);
    EXPECT_FALSE(g.c().garageWindow->activeSelf());
    EXPECT_FALSE(g.c().garageCamera->enabled());
    EXPECT_TRUE(g.runner->runUntil([] { return GameData::isStarted; }, 5)) << "and the bot starts the level";
}

// The vehicle in use says so in the garage, as the theme in use does in the themes tab.
TEST(Characters_cls, TheVehicleAndThemeInUseSayInUse) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Characters_cls& cc = g.carousel();
    cc.UnlockDirect(0);
    for (int shown : {Characters_cls::ScurrentSelected, 0}) {
        SCOPED_TRACE(testing::Message() << "focused " << shown);
        Characters_cls::currentSelected = shown;
        cc.Update_GUI();
        EXPECT_EQ(g.caption(cc.select_lbl), shown == Characters_cls::ScurrentSelected ? "IN USE" : "SELECT");
    }
    Theme_cls_new& t = *g.c().themes;
    t.Select_Click(1);
    g.openCollection();
    auto caption = [&](int i) {
        return g.buttonOf(t.entry(i)->select_btn).gameObject().getComponentInChildren<te::Text>(true)->text();
    };
    EXPECT_EQ(caption(1), "IN USE");
    EXPECT_EQ(caption(0), "SELECT");
}

// The models rest while the garage is closed; on opening, the first frame drawn shows each scaled
// by its distance from the centre, the centred one turning, as if they had never stopped.
TEST(Characters_cls, TheGarageRestsWhileClosedAndOpensAsIfItHadRun) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Characters_cls& cc = g.carousel();
    auto expectCentred = [&](int centred) {
        int middles = 0;
        for (const te::Ref<Character_Item>& ref : cc.ch_Items) {
            Character_Item* it = ref.get();
            if (!it->gameObject().activeSelf()) continue;
            SCOPED_TRACE(it->Index);
            ASSERT_TRUE(it->gameObject().activeInHierarchy());
            const te::Transform& zoom = it->zoomTransform->transform();
            const float s = std::max(0.4f, 1.0f - 1.5f * std::fabs(zoom.position().x));
            EXPECT_FLOAT_EQ(zoom.localScale().x, s);
            EXPECT_EQ(it->isMiddle(), s > 0.8f);
            EXPECT_EQ(it->gameObject().getComponentInChildren<PreviewRotator>(true)->enabled(), s > 0.8f);
            middles += it->isMiddle();
        }
        EXPECT_EQ(middles, 1);
        EXPECT_EQ(Characters_cls::currentSelected, centred);
    };
    for (const te::Ref<Character_Item>& it : cc.ch_Items) EXPECT_FALSE(it->gameObject().activeInHierarchy());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cc.Character_Window_Click(false);
        // The stage is drawn from the frame its camera is switched on.
        ASSERT_TRUE(g.runner->runUntil([&] { return g.c().garageCamera->enabled(); }, 2));
        expectCentred(Characters_cls::ScurrentSelected);
        // Turned to the next model, then closed: they rest, and the next opening centres the one
        // in use again.
        g.runner->drag({400, 500}, {150, 500}, 0.4f);
        g.runner->runFor(1.0f);
        expectCentred(Characters_cls::currentSelected);
        EXPECT_NE(Characters_cls::currentSelected, Characters_cls::ScurrentSelected);
        cc.Close_Click();
        ASSERT_TRUE(g.runner->runUntil([&] { return !g.c().garageWindow->activeSelf(); }, 2));
        for (const te::Ref<Character_Item>& it : cc.ch_Items) EXPECT_FALSE(it->gameObject().activeInHierarchy());
    }
}
