/*
 * Drives the garage carousel and its items and checks their unlock rules, buttons, sounds, meshes
 * and drawn look. One test builds a bare scene around a single item; the others start a whole game
 * over a temporary folder, move it on with frames, taps and drags, and read back widgets, statics
 * and pixels. The selection lives in statics shared by every game in the process: currentSelected
 * is the model in the centre, ScurrentSelected the one in use. Fresh has to come before Game,
 * because it clears the stored settings that the game keeps when it starts.
 */
#include "collection/Characters_cls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CollectionGame.h"
#include "app/bot/AutoplayBot.h"
#include "app/scene/VehicleMeshes.h"
#include "collection/CarouselScroll.h"
#include "collection/Character_Item.h"
#include "collection/PreviewRotator.h"
#include "collection/Vehicle_Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"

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
        // Stored settings are shared by the whole process, so values left by an earlier test would
        // otherwise reach this item.
        te::PlayerPrefs::deleteAll();
        auto& go = run.scene().createObject("4");
        // The object stays inactive while it is put together, so the item first becomes active
        // with its Index and zoomTransform already set.
        go.setActive(false);
        zoom = &run.scene().createObject("zoom", &go.transform());
        rotator = &run.scene().createObject("model", &zoom->transform()).addComponent<PreviewRotator>();
        item = &go.addComponent<Character_Item>();
        item->Index = 4;
        item->zoomTransform = zoom;
        go.setActive(true);
    }
    // The item follows its position only when a frame runs, so a move is followed by one step
    // before anything is read.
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
        // Away from the centre an item makes no claim on the shared selection, so the static is
        // compared only while the item is centred.
        if (c.middle) {
            EXPECT_EQ(Characters_cls::currentSelected, 4);
        }
    }
}

TEST(Character_Item, TheSwipeSoundWaitsForTheFirstSecond) {
    te::PlayerPrefs::setInt("isSound", 1);
    Fresh f;
    // Fresh has just deleted all stored settings, so the sound setting must be written between its
    // construction and that of the game.
    te::PlayerPrefs::setInt("isSound", 1);
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    // Plays are counted by clip name over the whole run, so the checks below compare counts taken
    // before and after an action.
    const std::string swipe = AudioManager::instance->clip_Shop_Swipe.audioClip->name();
    // Item 0 sat in the centre from the start: no sound for that.
    const int atStart = g.played(swipe);
    Characters_cls& cc = g.carousel();
    cc.Character_Window_Click(false);
    g.runner->runFor(1.5f);
    // Opening the garage may itself play the clip. Its count is the baseline, so only what the
    // drag adds can satisfy the check.
    const int opened = g.played(swipe);
    // A drag to the next model, well after the first second.
    auto* scroll = g.c().garageWindow->getComponentInChildren<te::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // A drag of 250 pixels to the left brings the next model to the centre, and the wait
    // afterwards lets the scroll settle on it.
    g.runner->drag({400, 500}, {150, 500}, 0.4f);
    g.runner->runFor(1.5f);
    EXPECT_EQ(atStart, 0);
    EXPECT_GT(g.played(swipe), opened) << "a centring after the first second sounds";
    EXPECT_NE(Characters_cls::currentSelected, Characters_cls::ScurrentSelected);
}

// An unlock reaches the states of both the carousel and the tile window at once, but the gift's
// garage object appears only when a new game starts over the same stored settings.
TEST(Characters_cls, GiftsAreHiddenWhileLockedAndStayHiddenForTheRun) {
    Fresh f;
    constexpr int kGift = 5;
    {
        // The inner scope ends the first game before the second is built, as both use the same
        // folder and the same statics.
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
        // A frame is run so that an update has had its chance to show the gift; it must still be
        // hidden after it.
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
    // The name is tested first, so params.at(0) is reached only for unlock events. Exactly one of
    // them may name vehicle 1: none means the unlock went unreported, two that it was reported
    // twice.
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
    // Only vehicles 0 and 1 get an entry, and the last number is the coin price, so vehicle 1 now
    // costs 900 coins. Vehicle 3 lies past the end of the list and must keep its own rule of 3
    // videos.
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
    // The bot is a component of the same scene, so it acts only during the frames the runner
    // steps.
    g.scene->createObject("bot").addComponent<tessera::AutoplayBot>();
    g.carousel().Character_Window_Click(true);  // as a retention gift opens it
    ASSERT_TRUE(g.c().garageWindow->activeSelf());
    g.runner->runFor(2.0f);
    EXPECT_FALSE(g.c().garageWindow->activeSelf());
    // The stage has a camera of its own, which must go off together with the window.
    EXPECT_FALSE(g.c().garageCamera->enabled());
    EXPECT_TRUE(g.runner->runUntil([] { return GameData::isStarted; }, 5)) << "and the bot starts the level";
}

// The vehicle in use says so in the garage, as the theme in use does in the themes tab.
TEST(Characters_cls, TheVehicleAndThemeInUseSayInUse) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Characters_cls& cc = g.carousel();
    // Vehicle 0 has to be owned before its button can say SELECT. The first pass focuses the
    // vehicle in use and must read IN USE, the second focuses vehicle 0 and must not.
    cc.UnlockDirect(0);
    for (int shown : {Characters_cls::ScurrentSelected, 0}) {
        SCOPED_TRACE(testing::Message() << "focused " << shown);
        Characters_cls::currentSelected = shown;
        cc.Update_GUI();
        EXPECT_EQ(g.caption(cc.select_lbl), shown == Characters_cls::ScurrentSelected ? "IN USE" : "SELECT");
    }
    Theme_cls_new& t = *g.c().themes;
    // Both choices are made by call while the collection window is closed, so the captions have to
    // be right when the window and its tabs are shown later.
    t.Select_Click(1);
    g.tiles().Select_Click(0);
    g.runner->runFor(1.0f);
    g.openCollection();
    // The text is looked up among inactive children too, so a caption can be read even if its
    // label is hidden.
    auto caption = [&](ch_element* e) {
        return g.buttonOf(e->select_btn).gameObject().getComponentInChildren<te::Text>(true)->text();
    };
    EXPECT_EQ(caption(&g.tile(0)), "IN USE");
    // The themes' labels first show with their tab, after the window opened.
    g.tap(*g.c().themesTab);
    g.runner->runFor(0.3f);
    EXPECT_EQ(caption(t.entry(1)), "IN USE");
    EXPECT_EQ(caption(t.entry(0)), "SELECT");
    g.tap(*g.c().vehiclesTab);
    g.runner->runFor(0.3f);
    EXPECT_EQ(caption(&g.tile(0)), "IN USE");
}

namespace {

struct Shot {
    te::Picture pic;
    // Takes the byte offset of a pixel's red value, not a pixel number. The weights add up to
    // 1000, so the result stays within 0 to 255: pure green gives 587 * 255 / 1000 = 149.
    int lum(size_t i) const {
        const auto& p = pic.pixels;
        return (299 * p[i] + 587 * p[i + 1] + 114 * p[i + 2]) / 1000;
    }
};

// The model's pixels: those of the stage (between the title and the buttons) that change when the
// model is hidden.
std::vector<size_t> modelPixels(const Shot& with, const Shot& without) {
    // Holds byte offsets, four bytes to a pixel, that can be passed straight to lum. Both pictures
    // must have the same size, since one offset is used in both.
    std::vector<size_t> out;
    const size_t w = static_cast<size_t>(with.pic.width);
    // The rows fit a picture 960 high. At a width of 540, row 300 starts at byte 300 * 540 * 4 =
    // 648000.
    for (size_t y = 300; y < 650; ++y)
        for (size_t i = y * w * 4; i < (y + 1) * w * 4; i += 4) {
            // The largest change among red, green and blue decides, and alpha is left out. Changes
            // of 10, 25 and 3 give 25 and keep the pixel; 24 would drop it as too slight.
            int most = 0;
            for (size_t k = 0; k < 3; ++k)
                most = std::max(most, std::abs(with.pic.pixels[i + k] - without.pic.pixels[i + k]));
            if (most > 24) out.push_back(i);
        }
    return out;
}

}  // namespace

// A level-gated vehicle in the garage keeps its spec'd lock values but stays readable: its pixels
// are not black and its parts and faces still differ, while it clearly looks locked; its requirement
// is a caption (no press there can unlock it). With TESSERA_GARAGE_SHOTS set the pictures are kept.
TEST(Characters_cls, ALockedModelStaysReadableAndItsLevelIsACaption) {
    // Declared before the game, the context exists when the first frame is drawn and is destroyed
    // after the game. The stage rows in modelPixels rely on this size.
    auto gl = te::OffscreenContext::create(540, 960);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here";
    // This is the index of a vehicle, not a number of levels: vehicle 4 is the one whose caption
    // reads 6 LEVELS.
    constexpr int kSixLevels = 4;
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Characters_cls& cc = g.carousel();
    ASSERT_EQ(cc.ScS[kSixLevels], 0);
    g.tap(*g.c().garageButton);
    g.runner->runFor(1.0f);
    auto* scroll = g.c().garageWindow->getComponent<CarouselScroll>();
    ASSERT_NE(scroll, nullptr);
    // Focus starts the scroll towards the vehicle. The second of frames after it lets the item
    // reach the centre and become the current selection.
    scroll->Focus(kSixLevels);
    g.runner->runFor(1.0f);
    ASSERT_EQ(Characters_cls::currentSelected, kSixLevels);

    EXPECT_TRUE(active(cc.req_Level_Tag));
    EXPECT_EQ(g.caption(cc.req_Level_lbl), "6 LEVELS");
    EXPECT_EQ(cc.req_Level_Tag->getComponentInChildren<te::Button>(true), nullptr)
        << "a caption, not a button";
    for (const auto& b : {cc.select_Btn, cc.req_Video_Btn, cc.req_Coin_Btn}) EXPECT_FALSE(active(b));

    te::GameObject* model = nullptr;
    std::vector<te::MeshRenderer*> renderers;
    cc.item(kSixLevels)->gameObject().getComponentsInChildren(renderers, true);
    // With a single renderer, hiding its object hides the whole model, which the empty picture
    // depends on.
    ASSERT_EQ(renderers.size(), 1u);
    model = &renderers.front()->gameObject();
    const char* keep = std::getenv("TESSERA_GARAGE_SHOTS");
    // A frame is stepped before reading, so a change made just before the call is in the picture.
    auto shoot = [&](const char* name) {
        g.runner->step();
        Shot s{te::FrameCapture::read()};
        if (keep) te::Png::write(std::string(keep) + "/" + name + ".png", s.pic);
        return s;
    };
    // The three pictures are taken a frame apart, so the turning model has hardly moved between
    // them and the same offset can be compared in each.
    const Shot locked = shoot("locked");
    model->setActive(false);
    const Shot empty = shoot("empty");
    model->setActive(true);
    cc.UnlockDirect(kSixLevels);
    cc.Refresh_Character_Stats();
    const Shot unlocked = shoot("unlocked");
    EXPECT_TRUE(active(cc.select_Btn));
    EXPECT_FALSE(active(cc.req_Level_Tag));

    // The mask comes from the unlocked model, not the locked one: a locked model drawn almost
    // black could merge with the background, drop out of the mask and so pass the darkness check.
    const std::vector<size_t> px = modelPixels(unlocked, empty);
    ASSERT_GT(px.size(), 2000u) << "the model fills a good part of the stage";
    // sum and sq gather brightness and squared brightness of the locked picture, sumU and sqU
    // those of the unlocked one, for the means and spreads below.
    size_t dark = 0, changed = 0;
    double sum = 0, sq = 0, sumU = 0, sqU = 0;
    for (size_t i : px) {
        const int l = locked.lum(i), u = unlocked.lum(i);
        dark += l < 48 ? 1 : 0;
        // A pixel counts as changed when its brightness or its red value moves by more than 16, so
        // a shift of hue at equal brightness can count as well.
        changed +=
            std::abs(l - u) > 16 || std::abs(locked.pic.pixels[i] - unlocked.pic.pixels[i]) > 16 ? 1 : 0;
        sum += l, sq += double(l) * l, sumU += u, sqU += double(u) * u;
    }
    const double n = static_cast<double>(px.size());
    // Standard deviation as the root of the mean square less the squared mean. Brightness 40 and
    // 60 give 5200 / 2 - 50 * 50 = 100, so a spread of 10; a flat silhouette would come near 0.
    const double spread = std::sqrt(sq / n - (sum / n) * (sum / n));
    const double spreadU = std::sqrt(sqU / n - (sumU / n) * (sumU / n));
    // Multiplying keeps the limits in whole numbers: fewer than one pixel in twenty may be nearly
    // black, so under 100 of 2000, and more than half must have changed.
    EXPECT_LT(dark * 20, px.size()) << dark << " of " << px.size() << " model pixels nearly black";
    EXPECT_GT(changed * 2, px.size()) << "locked looks unlike unlocked on " << changed << " of " << px.size();
    EXPECT_GT(spread, spreadU * 0.4) << "the parts and faces still differ: spread " << spread << " vs "
                                     << spreadU;
    EXPECT_LT(sum / n, sumU / n) << "and it is darker than unlocked";
}

// The models rest while the garage is closed; on opening, the first frame drawn shows each scaled
// by its distance from the centre, the centred one turning, as if they had never stopped.
TEST(Characters_cls, TheGarageRestsWhileClosedAndOpensAsIfItHadRun) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    Characters_cls& cc = g.carousel();
    // Works out each visible item's scale from where it stands now, so the check holds wherever
    // the scroll has stopped. Exactly one item may be in the middle.
    auto expectCentred = [&](int centred) {
        int middles = 0;
        for (const te::Ref<Character_Item>& ref : cc.ch_Items) {
            Character_Item* it = ref.get();
            // Locked gifts are switched off themselves and are passed over. The others are active
            // in themselves even while the garage is closed, so resting shows only in
            // activeInHierarchy.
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
    // The second round opens a garage that was left on another model, a state the first round does
    // not start from.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cc.Character_Window_Click(false);
        // The stage is drawn from the frame its camera is switched on.
        ASSERT_TRUE(g.runner->runUntil([&] { return g.c().garageCamera->enabled(); }, 2));
        // Checked in the very frame the camera came on, so the items have had no further step in
        // which to catch up.
        expectCentred(Characters_cls::ScurrentSelected);
        // Turned to the next model, then closed: they rest, and the next opening centres the one
        // in use again.
        g.runner->drag({400, 500}, {150, 500}, 0.4f);
        g.runner->runFor(1.0f);
        expectCentred(Characters_cls::currentSelected);
        EXPECT_NE(Characters_cls::currentSelected, Characters_cls::ScurrentSelected);
        cc.Close_Click();
        // Closing takes some frames, so the rest is checked only once the window is really gone.
        ASSERT_TRUE(g.runner->runUntil([&] { return !g.c().garageWindow->activeSelf(); }, 2));
        for (const te::Ref<Character_Item>& it : cc.ch_Items) EXPECT_FALSE(it->gameObject().activeInHierarchy());
    }
}

// The body models are built after the scene: the body in use has its mesh in the first frame, every
// garage model when the garage opens, and the rest come a couple a frame meanwhile.
TEST(Characters_cls, TheBodyInUseAndTheGaragesModelsHaveTheirMeshesWhenShown) {
    // Looks among inactive children as well, since a closed garage keeps its models inactive. A
    // mesh without vertices counts as missing.
    auto meshOf = [](const te::GameObject* go) {
        const auto* mr = go ? go->getComponentInChildren<te::MeshRenderer>(true) : nullptr;
        return mr && mr->sharedMesh() && mr->sharedMesh()->vertexCount() > 0;
    };
    Fresh f;
    {
        // RealGame is used directly because the constructor of Game runs 0.3 seconds of frames, in
        // which the queue of waiting models would already shrink.
        te::testing::RealGame g({.dataDir = f.data.str(), .keepStoredSettings = true});
        ASSERT_TRUE(g.ok());
        g.runner->step();
        const Vehicle_Manager& vm = *g.refs.collection->vehicles;
        const auto& body = vm.vehicles.at(static_cast<size_t>(Vehicle_Manager::currentVehicleIndex));
        ASSERT_TRUE(body->activeInHierarchy());
        EXPECT_TRUE(meshOf(body.get()));
        EXPECT_GT(g.refs.collection->meshes->pending(), 50u) << "the models were built with the scene";
    }
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    // Some models must still be waiting here, otherwise the empty queue at the end would say
    // nothing about opening the garage.
    ASSERT_GT(g.refs.collection->meshes->pending(), 0u);
    g.tap(*g.c().garageButton);
    int without = 0;
    for (const auto& item : g.carousel().ch_Items) without += !meshOf(&item->gameObject());
    EXPECT_EQ(without, 0);
    EXPECT_EQ(g.refs.collection->meshes->pending(), 0u);
}
