// The economy's windows. Index: the offline window, the booster offer with its button and badge,
// the reward window with its side windows, the coin flight and its counter, the continue offer, the
// gift button, then buildEconomyScene, which creates the components and binds them.
//
// What the game does on each window's buttons beyond the components' own operations (the components
// credit nothing, as no coin balance is kept): a completed doubling video closes its window; the
// reward window's collect closes it and sends the coins to the counter.
#include "app/scene/EconomyScene.h"

#include "app/scene/BackButtons.h"
#include "app/scene/ScreenKit.h"
#include "app/scene/UiArt.h"
#include "app/scene/UiScene.h"
#include "collection/Character_Item.h"
#include "collection/Characters_cls.h"
#include "economy/Booster_Manager.h"
#include "economy/Coin_Beizer.h"
#include "economy/Coin_Earn_Manager.h"
#include "economy/Continue_Manager.h"
#include "economy/EconomyData.h"
#include "economy/Gift_Manager.h"
#include "economy/Offline_Manager.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/PlayerController.h"
#include "services/Custom_Advertisment.h"
#include "ui/Initial_Popup_Manager.h"
#include "ui/UiSceneData.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

using te::Vector2;
// Anchors, with y growing upwards: offsets from kTop are negative to go down into the card,
// offsets from kBottom positive to go up.
constexpr Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};
const te::Color kCoin = te::Color::FromBytes(255, 201, 60);

// What the build functions share. It holds references and lives on the stack of buildEconomyScene,
// so a handler that runs later must not capture it; the handlers below take Refs or copies
// instead.
struct Ctx {
    ScreenKit kit;
    const EconomyData& data;
    const UiScene& ui;
    te::GameObject& canvas;
    EconomyScene& out;
};

// Tells which offer the rewarded video was shown for, as the completion event itself is shared by
// them all. Without an advertisement service the answer is no.
bool rewardIs(Custom_Advertisment::REWARD_TYPE t) {
    return Custom_Advertisment::instance && Custom_Advertisment::instance->rewardType == t;
}

// Closes a window at most once: one that has gone, is switched off or is already on its way out is
// left alone. Several paths can ask for the same closing, such as the collect button and the
// next-level window's going.
void closeWindow(const te::Ref<Velo_Events>& w) {
    if (Velo_Events* e = w.get(); e && e->gameObject().activeSelf() && !e->isClosing()) e->CustomDisable();
}

// Builds the offline window and gives om its labels, its button group and the window. The texts
// with a 0 are only starting values in labels that om holds.
void buildOffline(Ctx& c, Offline_Manager& om) {
    const auto& look = c.kit.look();
    const auto& t = c.data.texts;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("OfflineWindow", c.canvas, true, root);
    te::GameObject& holder = c.kit.card(*root, kCenter, {460, 520}, {0, 0});
    c.kit.animate(ev, &holder);
    c.kit.labelAt("title", holder, kTop, {420, 70}, {0, -40}, t.offlineTitle, 46, look.colors.ink);
    c.kit.labelAt("caption", holder, kTop, {420, 44}, {0, -110}, t.offlineCaption, 28, look.colors.muted);
    om.lbl_amount =
        &c.kit.labelAt("lbl_amount", holder, kTop, {420, 100}, {0, -165}, "<sprite=0>0", 80, look.colors.ink);
    te::GameObject& buttons = c.kit.fill("buttons_window", holder);
    om.buttons_window = &c.kit.group(buttons);
    te::Ref<Offline_Manager> ref(&om);
    // The doubling press leaves the window open. It is hidden by the video listener at the end of
    // buildEconomyScene, once the video has been watched to its end.
    te::Button& dbl =
        c.kit.pill("offlineDouble", buttons, kBottom, {300, 96}, {0, 140}, look.colors.good, [ref] {
            if (ref) ref->OFFLINEBONUS_Double_Collect_Click();
        });
    c.kit.videoIcon(dbl.gameObject(), {-105, 0});
    om.lbl_double_amount = &c.kit.labelAt("lbl_double_amount", dbl.gameObject(), kCenter, {220, 80}, {20, 0},
                                          "<sprite=0> 0", 40, look.colors.light);
    // Collecting needs no video, so the window is hidden in the same press, after the collect
    // operation has run. This is also the button that the back key is bound to.
    te::Button& collect =
        c.kit.pill("offlineCollect", buttons, kBottom, {240, 70}, {0, 40}, look.colors.muted, [ref] {
            if (!ref) return;
            ref->OFFLINEBONUS_collect_Click();
            ref->Hide_Window();
        });
    c.kit.label(c.kit.fill("label", collect.gameObject()), t.collect, 32, look.colors.light);
    addBackButton(collect);
    om.window = &ev;
}

// Makes the widgets of the first booster only: the offer window, the menu button and the badge in
// play. bm.boosters must already be sized and hold at least one entry, as front() is taken
// unchecked; further entries get a duration but no widgets.
void buildBooster(Ctx& c, Booster_Manager& bm) {
    const auto& look = c.kit.look();
    const auto& t = c.data.texts;
    Booster_Manager::BOOSTER& b = bm.boosters.front();
    // The slots are addressed by number: 1 the menu button, 2 the active tag, 3 the close button,
    // 4 the badge in play. Slot 0 stays empty. The list has its full length from the start so that
    // each slot can be set in the order the widgets are made.
    b.otherObjects.assign(5, {});

    // The offer.
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("BoosterWindow", c.canvas, true, root);
    te::GameObject& holder = c.kit.card(*root, kCenter, {460, 500}, {0, 0});
    c.kit.animate(ev, &holder);
    c.kit.labelAt("title", holder, kTop, {420, 70}, {0, -40}, t.boosterTitle, 46, look.colors.ink);
    te::GameObject& scooper = c.kit.node("scooperIcon", holder, kTop, {200, 70}, {0, -120});
    c.kit.image(scooper, UiArt::roundRect(200, 70, 18), look.colors.accent, false);
    c.kit.labelAt("x2", scooper, kCenter, {200, 70}, {0, 0}, "x2", 40, look.colors.light);
    te::Text& msg =
        c.kit.labelAt("popupMessage", holder, kTop, {400, 120}, {0, -210}, "", 30, look.colors.ink);
    msg.wordWrap = true;
    b.popupMessage = &msg;
    te::Ref<Booster_Manager> ref(&bm);
    // The index 0 is the booster that front() gave above; the two have to stay in step.
    te::Button& watch =
        c.kit.pill("boosterWatch", holder, kBottom, {280, 96}, {0, 50}, look.colors.good, [ref] {
            if (ref) ref->Booster_Click(0);
        });
    c.kit.videoIcon(watch.gameObject(), {-85, 0});
    c.kit.labelAt("label", watch.gameObject(), kCenter, {180, 80}, {20, 0}, t.watch, 40, look.colors.light);
    // The close button: also pressed by the booster itself once it runs. Closing the offer that the
    // start-up queue opened hands the queue on.
    te::Ref<Velo_Events> evRef(&ev);
    // The queue flag is cleared before the queue is asked to go on, so one opening by the queue
    // hands it on once. When the player opened the offer from the menu the flag is not set, and
    // the press only closes the window.
    te::Button& close =
        c.kit.pill("boosterClose", holder, kTopRight, {60, 60}, {-22, -22}, look.colors.muted, [evRef] {
            closeWindow(evRef);
            if (!Booster_Manager::isInQueue) return;
            Booster_Manager::isInQueue = false;
            if (Initial_Popup_Manager::instance) Initial_Popup_Manager::instance->ReCheckPopup();
        });
    c.kit.label(c.kit.fill("label", close.gameObject()), "X", 30, look.colors.light);
    addBackButton(close);
    // The holder around the button is stored rather than the button, so that switching the slot
    // off takes the whole control with it.
    b.otherObjects[3] = &c.kit.holderOf(close);

    // The button on the menu that opens the offer, with the countdown while the booster runs.
    te::GameObject& menu = c.ui.menuView->gameObject();
    // Under the rate button, clear of the title; the running booster's tag stands to its left.
    const auto& layout = c.kit.look().layout;
    // Both values are measured from the top right corner, hence negative. The glow, the button and
    // the tag are all placed from them, so a change here moves the group as one.
    const float row = -layout.hudTop - 80, side = -layout.hudSide;
    // The glow is 166 by 78 behind a button of 150 by 64. Shifting it by half the difference, 8 to
    // the right and 7 up, leaves an even rim. It is made before the button so that the button is
    // drawn over it.
    te::GameObject& shine = c.kit.node("shineSystem", menu, kTopRight, {166, 78}, {side + 8, row + 7});
    c.kit.image(shine, UiArt::roundRect(166, 78, 39), te::Color(1, 0.85f, 0.3f, 0.45f), false);
    shine.setActive(false);
    b.shineSystem = &shine;
    te::Button& open =
        c.kit.pill("boosterButton", menu, kTopRight, {150, 64}, {side, row}, look.colors.accent, [evRef] {
            if (Velo_Events* e = evRef.get()) e->gameObject().setActive(true);
        });
    c.kit.labelAt("label", open.gameObject(), kTop, {150, 30}, {0, -3}, t.boost, 24, look.colors.light);
    te::Text& timer =
        c.kit.labelAt("timer_LBL", open.gameObject(), kBottom, {150, 30}, {0, 3}, "", 20, look.colors.light);
    timer.color.a = 0.5f;
    b.timer_LBL = &timer;
    b.otherObjects[1] = &c.kit.holderOf(open);
    // Placed 162 to the left: the button's width of 150 and a gap of 12. The 15 downwards centres
    // the tag on the button, as (64 - 34) / 2 = 15.
    te::GameObject& activeTag =
        c.kit.node("boosterActive", menu, kTopRight, {110, 34}, {side - 162, row - 15});
    c.kit.image(activeTag, UiArt::roundRect(110, 34, 17), look.colors.good, false);
    c.kit.label(activeTag, t.active, 22, look.colors.light);
    activeTag.setActive(false);
    b.otherObjects[2] = &activeTag;

    // The badge in play, a row below the reload and skip buttons, which it would cover.
    te::GameObject& play = c.ui.gameplayView->gameObject();
    te::GameObject& badge = c.kit.node("boosterBadge", play, kTop, {150, 50}, {0, -layout.hudTop - 188});
    // The glow is larger than the badge by 10 at each side and 8 at top and bottom. It comes
    // before the face, which would otherwise lie under it, and has a switch of its own apart from
    // the badge's.
    te::GameObject& shine2 = c.kit.node("shineSystem_2", badge, kCenter, {170, 66}, {0, 0});
    c.kit.image(shine2, UiArt::roundRect(170, 66, 33), te::Color(1, 0.85f, 0.3f, 0.45f), false);
    shine2.setActive(false);
    b.shineSystem_2 = &shine2;
    te::GameObject& face = c.kit.fill("face", badge);
    c.kit.image(face, UiArt::roundRect(150, 50, 25), look.colors.accent, false);
    te::Text& timer2 = c.kit.label(face, "", 28, look.colors.light);
    timer2.color.a = 0.5f;
    b.timer_LBL_2 = &timer2;
    badge.setActive(false);
    b.otherObjects[4] = &badge;
}

// Builds the reward window and its two side windows and hands the parts to cm. It must run before
// buildFlight, which starts its coins from cm.sprPivot and hooks on to cm.window.
void buildReward(Ctx& c, Coin_Earn_Manager& cm) {
    const auto& look = c.kit.look();
    const auto& t = c.data.texts;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("RewardWindow", c.canvas, true, root);
    te::GameObject& holder = c.kit.card(*root, kCenter, {460, 560}, {0, 0});
    c.kit.animate(ev, &holder);
    auto heading = [&](const char* name, const std::string& text) {
        te::Text& l = c.kit.labelAt(name, holder, kTop, {420, 70}, {0, -40}, text, 46, look.colors.ink);
        return &l.gameObject();
    };
    // The three headings lie on one another at the same place, and so do the three status lines
    // below; only one of each can be read at a time. cm holds the headings as objects and the
    // status lines as texts.
    cm.levelSucessfull = heading("levelSucessfull", t.levelSucessfull);
    cm.levelFailed = heading("levelFailed", t.levelFailed);
    cm.levelGameover = heading("levelGameover", t.levelGameover);
    auto status = [&](const char* name, const std::string& text) {
        return &c.kit.labelAt(name, holder, kTop, {420, 44}, {0, -110}, text, 28, look.colors.muted);
    };
    cm.continueStatus_Sucess = status("continueStatus_Sucess", t.continueSucess);
    cm.continueStatus_Failed = status("continueStatus_Failed", t.continueFailed);
    cm.continueStatus_NoThanks = status("continueStatus_NoThanks", t.continueNoThanks);
    // The amount's place under the heading; the pivot inside it is zeroed when the window starts
    // (RefreshPosition), so both the amount and the coin burst sit here.
    te::GameObject& amountPlace = c.kit.node("amount", holder, kTop, {420, 100}, {0, -160});
    te::GameObject& pivot = c.kit.node("sprPivot", amountPlace, kCenter, {420, 100});
    cm.sprPivot = &pivot;
    cm.lbl_amount = &c.kit.label(pivot, "<sprite=0>0", 80, look.colors.ink);
    te::GameObject& bonus = c.kit.node("bonusText", holder, kTop, {300, 40}, {0, -270});
    c.kit.image(bonus, UiArt::roundRect(300, 40, 20), look.colors.accent, false);
    c.kit.label(bonus, t.bonus, 24, look.colors.light);
    cm.bonusText = &bonus;
    // These two nodes have no picture and no text; they give cm an object for each field and show
    // nothing on the card.
    cm.emptyFuel = &c.kit.node("emptyFuel", holder, kTop, {10, 10}, {0, -300});
    cm.crashLanding = &c.kit.node("crashLanding", holder, kTop, {10, 10}, {0, -300});
    te::Ref<Coin_Earn_Manager> ref(&cm);
    te::Ref<Velo_Events> evRef(&ev);
    te::Button& dbl =
        c.kit.pill("rewardDouble", holder, kBottom, {300, 96}, {0, 140}, look.colors.good, [ref, evRef] {
            if (!ref) return;
            // The free doubling closes the window at once, with the doubled amount flying off.
            const bool free = Coin_Earn_Manager::isFreeDoubleEarn;
            ref->COINEARN_Double_Collect_Click();
            if (!free) return;
            // The doubled text is copied to the main amount before the window closes, as that is
            // where the coins set off. The paid way stops above and waits for the completed video.
            if (te::Text* l = ref->lbl_double_amount.get())
                if (te::Text* a = ref->lbl_amount.get()) a->setText(l->text());
            closeWindow(evRef);
        });
    cm.double_Video_Icon = &c.kit.videoIcon(dbl.gameObject(), {-105, 0});
    cm.lbl_double_amount = &c.kit.labelAt("lbl_double_amount", dbl.gameObject(), kCenter, {220, 80}, {20, 0},
                                          "<sprite=0>0", 40, look.colors.light);
    // The two checks are separate on purpose of the closing: the window goes even when the manager
    // no longer exists. Closing it is also what sends the coins off, through the handler set in
    // buildFlight.
    te::Button& collect =
        c.kit.pill("rewardCollect", holder, kBottom, {240, 70}, {0, 40}, look.colors.muted, [ref, evRef] {
            if (ref) ref->COINEARN_collect_Click();
            closeWindow(evRef);
        });
    c.kit.label(c.kit.fill("label", collect.gameObject()), t.noThanks, 30, look.colors.light);
    addBackButton(collect);
    cm.window = &ev;

    // The two side windows: a ribbon over the card and a tag at its side.
    te::GameObject* proot = nullptr;
    Velo_Events& placement = c.kit.window("PlacementWindow", c.canvas, false, proot);
    te::GameObject& ribbon = c.kit.node("ribbon", *proot, {0.5f, 0.83f}, {360, 70});
    c.kit.image(ribbon, UiArt::roundRect(360, 70, 35), look.colors.accent, false);
    cm.lbl_placement_Text = &c.kit.label(ribbon, t.placement, 34, look.colors.light);
    c.kit.animate(placement, &ribbon);
    cm.velo_Placement_Window = &placement;
    te::GameObject* vroot = nullptr;
    Velo_Events& pivotWin = c.kit.window("PivotWindow", c.canvas, false, vroot);
    te::GameObject& tag = c.kit.node("tag", *vroot, {0.5f, 0.5f}, {150, 60}, {0, 330});
    c.kit.image(tag, UiArt::roundRect(150, 60, 30), look.colors.good, false);
    // The three rank lines stand at heights 14, 0 and -14 around the tag's middle, empty at first.
    // The order in lbl_ranks is from top to bottom.
    for (int i = 0; i < 3; ++i)
        cm.lbl_ranks.push_back(&c.kit.labelAt("lbl_rank", tag, kCenter, {140, 24}, {0, 14.0f - 14 * i}, "",
                                              18, look.colors.light));
    c.kit.label(tag, t.pivot, 26, look.colors.light);
    c.kit.animate(pivotWin, &tag);
    cm.velo_pivot_Window = &pivotWin;
}

// The coins fly from the reward window's amount to a counter in the top right corner, beside the
// progress bar and above the reward window's card, which is there while they fly; it shows the coin
// and nothing else, as no balance is kept.
void buildFlight(Ctx& c, Coin_Earn_Manager& cm, te::Camera* worldCamera) {
    const auto& look = c.kit.look();
    te::GameObject& counter = c.kit.node("coinCounter", c.canvas, kTopRight, {64, 64},
                                         {-look.layout.hudSide / 2, -look.layout.hudTop - 8});
    c.kit.image(counter, UiArt::disc(64), look.colors.track, false);
    te::GameObject& coin = c.kit.node("coin", counter, kCenter, {50, 50}, {0, 0});
    c.kit.label(coin, "<sprite=0>", 44, look.colors.light);
    cm.lbl_bezier_coin_Amount = &c.kit.labelAt("lbl_bezier_coin_Amount", counter, kCenter, {60, 40}, {0, 0},
                                               "", 24, look.colors.light);
    // Off until the reward window is opened by the next-level handler, which switches the counter
    // on; HideCounter below switches it off again.
    counter.setActive(false);
    c.out.coinCounter = &counter;

    // Set by buildReward. Without it there is nowhere for the coins to start, so the counter stays
    // but no flight is made and out.flight is left as it was.
    te::GameObject* amountGo = cm.sprPivot.get();
    if (!amountGo) return;
    te::GameObject& host = c.kit.fill("Coin_Beizer", c.canvas);
    // Kept off while Coin_Beizer is filled in, so that it wakes with its pool size, timings,
    // destination and particle maker in place. Switching the host on has to stay after the last of
    // these.
    host.setActive(false);
    te::GameObject& at = c.kit.node("burst", host, kCenter, {10, 10});
    auto& beizer = at.addComponent<Coin_Beizer>();
    const EconomyData::Flight& f = c.data.flight;
    beizer.worldCamera = worldCamera;
    beizer.PoolCount = f.PoolCount;
    beizer.particleAmount = f.particleAmount;
    beizer._Min_Radius = f.minRadius, beizer._Max_Radius = f.maxRadius;
    beizer._Min_Expand_Duration = f.minExpandDuration, beizer._Max_Expand_Duration = f.maxExpandDuration;
    beizer._Min_Expand_Dealy = f.minExpandDelay, beizer._Max_Expand_Dealy = f.maxExpandDelay;
    beizer._Min_Dest_Duration = f.minDestDuration, beizer._Max_Dest_Duration = f.maxDestDuration;
    beizer._Min_Dest_Dealy = f.minDestDelay, beizer._Max_Dest_Dealy = f.maxDestDelay;
    beizer.DestinationObj = &coin;
    // Coin_Beizer keeps this function beyond the build, so it captures a WidgetBuilder of its own
    // by value and not the Ctx, which is gone by then.
    beizer.makeParticle = [ui = te::WidgetBuilder(c.kit.scene())](te::GameObject& parent) -> te::GameObject& {
        te::GameObject& p = ui.node("coin", parent, kCenter, {44, 44});
        ui.label(p, "<sprite=0>", 40, kCoin);
        return p;
    };
    host.setActive(true);
    c.out.flight = &beizer;
    // The burst starts where the amount is shown, as the reward window closes.
    te::Ref<Coin_Beizer> fly(&beizer);
    te::Ref<te::GameObject> amountRef(amountGo), counterRef(&counter);
    // Tied to the closing of the window and not to a button, so the collect press, the free
    // doubling and the completed video all lead to the same flight.
    if (Velo_Events* w = cm.window.get())
        w->c_OnDisable += [fly, amountRef, counterRef] {
            Coin_Beizer* b = fly.get();
            te::GameObject* a = amountRef.get();
            if (!b || !a) return;
            // The amount and the burst have different parents, so the place is carried over in
            // screen coordinates. It has to be set before Respwan starts the coins.
            if (auto* art = a->getComponent<te::RectTransform>())
                if (auto* brt = b->getComponent<te::RectTransform>()) brt->setScreenPosition(art->screenPosition());
            b->Respwan();
            // The counter leaves once the last coin can have landed.
            const float last = 2 * 0.0167f * static_cast<float>(b->particleAmount) + b->_Max_Expand_Dealy +
                               b->_Max_Expand_Duration + b->_Max_Dest_Dealy + b->_Max_Dest_Duration + 0.3f;
            // A hiding still pending from an earlier flight is dropped first; it would switch the
            // counter off in the middle of the new one.
            b->cancelInvoke("HideCounter");
            b->invoke("HideCounter", last, [counterRef] {
                if (te::GameObject* g = counterRef.get()) g->setActive(false);
            });
        };
}

// Builds the continue offer with its two bars. Both buttons only pass the press on to
// Continue_Manager; nothing here closes the window, unlike in the reward and offline windows, so
// that is left to the manager.
void buildContinue(Ctx& c, Continue_Manager& cont) {
    const auto& look = c.kit.look();
    const auto& t = c.data.texts;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("ContinueWindow", c.canvas, true, root);
    te::GameObject& holder = c.kit.card(*root, kCenter, {460, 440}, {0, 0});
    c.kit.animate(ev, &holder);
    c.kit.labelAt("title", holder, kTop, {420, 70}, {0, -40}, t.continueTitle, 46, look.colors.ink);
    auto bar = [&](const char* name, float y, const te::Color& col) -> te::Image& {
        te::GameObject& groove = c.kit.node(name, holder, kTop, {360, 30}, {0, y});
        c.kit.image(groove, UiArt::roundRect(360, 30, 15), look.colors.track, false);
        // The fill is 350 by 22 in a groove of 360 by 30, which leaves a rim of 5 at the sides and
        // 4 above and below. As a Filled image it shows a share of its picture from 0 to 1, and it
        // starts full.
        te::GameObject& fillGo = c.kit.node("fill", groove, kCenter, {350, 22});
        te::Image& img = c.kit.image(fillGo, UiArt::roundRect(350, 22, 11), col, false);
        img.type = te::Image::Type::Filled;
        img.setFillAmount(1);
        return img;
    };
    cont.continueSetup.slider = &bar("slider", -130, look.colors.fill);
    cont.continueSetup.slider_energy = &bar("slider_energy", -175, look.colors.accent);
    te::Ref<Continue_Manager> ref(&cont);
    te::Button& go =
        c.kit.pill("continueButton", holder, kBottom, {300, 96}, {0, 130}, look.colors.good, [ref] {
            if (ref) ref->ContinueButton_Click();
        });
    c.kit.videoIcon(go.gameObject(), {-105, 0});
    c.kit.labelAt("label", go.gameObject(), kCenter, {220, 80}, {20, 0}, t.continueButton, 36,
                  look.colors.light);
    te::Button& cancel =
        c.kit.pill("continueCancel", holder, kBottom, {240, 70}, {0, 36}, look.colors.muted, [ref] {
            if (ref) ref->Cancel_Click();
        });
    c.kit.label(c.kit.fill("label", cancel.gameObject()), t.noThanks, 30, look.colors.light);
    addBackButton(cancel);
    cont.continueSetup.window = &ev;
}

// Builds the gift button on the menu. The manager gets the outer holder both as its group and as
// the object to switch, so the button, the parcel and the number show and hide together.
void buildGiftButton(Ctx& c, Gift_Manager& gm) {
    const auto& look = c.kit.look();
    // Third in the top bar, after the settings and the leaderboard: off the board and its title.
    te::GameObject& menu = c.ui.menuView->gameObject();
    te::GameObject& holder =
        c.kit.node("giftButton", menu, {0, 1}, {84, 84}, {look.layout.hudSide + 192, -look.layout.hudTop});
    gm.velo_GiftButton = &c.kit.group(holder);
    te::Ref<Gift_Manager> ref(&gm);
    te::Button& b = c.kit.pill("giftPress", holder, kCenter, {84, 84}, {0, 0}, look.colors.accent, [ref] {
        if (ref) ref->GiftClick();
    });
    // A parcel with its ribbon.
    te::GameObject& box = c.kit.node("box", b.gameObject(), kCenter, {44, 34}, {0, -7});
    c.kit.image(box, UiArt::roundRect(44, 34, 5), look.colors.light, false);
    // The box reaches from -24 to 10 and the lid from 8.5 to 21.5, so they overlap a little and
    // leave no gap. The ribbon is made last, to lie across both from -25 to 21.
    te::GameObject& lid = c.kit.node("lid", b.gameObject(), kCenter, {50, 13}, {0, 15});
    c.kit.image(lid, UiArt::roundRect(50, 13, 4), look.colors.light, false);
    te::GameObject& ribbon = c.kit.node("ribbon", b.gameObject(), kCenter, {10, 46}, {0, -2});
    c.kit.image(ribbon, nullptr, look.colors.good, false);
    // The number on the button's corner.
    te::GameObject& badge = c.kit.node("badge", b.gameObject(), kTopRight, {34, 34}, {0, 0});
    c.kit.image(badge, UiArt::disc(34), look.colors.good, false);
    gm.gift_Number = &c.kit.label(badge, "1", 22, look.colors.light);
    gm.gift_Button = &holder;
    holder.setActive(false);
}

// The gift button is there while a gift picked at this launch waits to be opened.
class GiftButtonShow : public te::Component {
public:
    te::Ref<Gift_Manager> gifts;
    // Looks through the gifts once, when the component starts; a single one with status 1 is
    // enough. A status that changes later does not bring the button up from here.
    void Start() override {
        Gift_Manager* g = gifts.get();
        if (!g) return;
        for (const auto& gift : g->retention_gift)
            if (gift.availableStatus == 1 && g->gift_Button) g->gift_Button->setActive(true);
    }
};

// The gifts unlock through the vehicle carousel, reached at the moment of use.
void bindCarousel(GiftCollection& gc) {
    // The carousel is looked up at each call and not captured, so it may be made after this
    // binding or be absent. The calls that need it then do nothing.
    gc.UnlockCharacter = [](int i) {
        if (Characters_cls* c = Characters_cls::instance) c->UnlockCharacter(i);
    };
    // The selection is a static value, so reading and setting it works without a carousel, unlike
    // the calls around it.
    gc.getSelected = [] { return Characters_cls::ScurrentSelected; };
    gc.setSelected = [](int i) { Characters_cls::ScurrentSelected = i; };
    gc.UpdatePlacedIndex = [] {
        if (Characters_cls* c = Characters_cls::instance) c->UpdatePlacedIndex();
    };
    gc.Character_Window_Click = [](bool isGift) {
        if (Characters_cls* c = Characters_cls::instance) c->Character_Window_Click(isGift);
    };
    gc.SaveSelection = [] {
        if (Characters_cls* c = Characters_cls::instance) c->Write_Achievement_Data();
    };
    gc.ShowItem = [](int i) {
        // Both the carousel and the item are checked, so an index for which item gives nothing
        // shows nothing.
        if (Characters_cls* c = Characters_cls::instance)
            if (Character_Item* it = c->item(i)) it->gameObject().setActive(true);
    };
}

}  // namespace

// Creates the managers on one object, builds the windows for each, then joins them to the level
// flow and to the rewarded videos. It returns false with a message in error when the canvas or
// either view is missing; that is checked first, so a failed call has created nothing.
bool buildEconomyScene(te::Scene& scene, const EconomyData& data, const UiScene& ui, const UiSceneData& look,
                       te::Camera* worldCamera, EconomyScene& out, std::string& error) {
    te::GameObject* canvas = ui.canvas.get();
    if (!canvas || !ui.menuView || !ui.gameplayView) {
        error = "the economy windows need the screen layer";
        return false;
    }
    // Below the fade overlay, which stays on top of everything.
    const int firstIndex = static_cast<int>(canvas->transform().children().size()) - 1;
    Ctx c{ScreenKit{scene, look}, data, ui, *canvas, out};

    te::GameObject& go = scene.createObject("Economy");
    // Off until everything is bound: the components added below must not wake while their windows,
    // labels and lists are still empty. The matching setActive(true) comes after the last binding.
    go.setActive(false);

    auto& om = go.addComponent<Offline_Manager>();
    om.IS_FEATURE_ENABLED = data.offlineEnabled;
    buildOffline(c, om);

    auto& bm = go.addComponent<Booster_Manager>();
    bm.boosters.assign(data.boosters.size(), {});
    for (size_t i = 0; i < data.boosters.size(); ++i) bm.boosters[i].DURATION = data.boosters[i].DURATION;
    buildBooster(c, bm);

    auto& cm = go.addComponent<Coin_Earn_Manager>();
    cm.amount = data.reward.amount;
    buildReward(c, cm);
    // Has to follow buildReward, and has to come before the next-level handler below, which copies
    // out.coinCounter.
    buildFlight(c, cm, worldCamera);

    auto& cont = go.addComponent<Continue_Manager>();
    cont.IS_FEATURE_AVAILABLE = data.continueAvailable;
    buildContinue(c, cont);

    auto& gm = go.addComponent<Gift_Manager>();
    for (size_t i = 0; i < data.gifts.size(); ++i) {
        Gift_Manager::RETENTION_GIFT g;
        // INDEX counts from 1 while the list counts from 0. The days follow from the hours, so a
        // gift at 48 hours gets 2.
        g.INDEX = static_cast<int>(i) + 1;
        g.hours = data.gifts[i].hours;
        g.days = g.hours / 24;
        g.giftItem = data.gifts[i].giftItem;
        g.notificatonMessage = data.gifts[i].notificatonMessage;
        gm.retention_gift.push_back(g);
    }
    bindCarousel(gm.collection);
    buildGiftButton(c, gm);

    auto& queue = go.addComponent<Initial_Popup_Manager>();
    go.addComponent<GiftButtonShow>().gifts = &gm;

    // Every window above keeps below the fade overlay.
    if (te::Image* fade = ui.fadeSpr.get()) fade->transform().setAsLastSibling();
    (void)firstIndex;

    // The reward window after a completed level, every `everyLevels` levels, over the next-level
    // window (its amount is set afresh each time, so the booster's doubling never compounds).
    if (Velo_Events* next = ui.velo_NextLevel.get(); next && data.reward.everyLevels > 0) {
        // The count is shared through a pointer because the handler captures by value and has to
        // keep counting from one call to the next. The test for everyLevels above zero also keeps
        // the remainder below from dividing by zero.
        auto count = std::make_shared<int>(0);
        te::Ref<Coin_Earn_Manager> ref(&cm);
        te::Ref<te::GameObject> counter = out.coinCounter;
        const EconomyData::Reward r = data.reward;
        next->c_OnEnable += [count, ref, counter, r] {
            Coin_Earn_Manager* m = ref.get();
            // Counts the openings of the next-level window: with everyLevels at 3 the reward comes
            // at the third, sixth and ninth. The count does not move when the manager has gone.
            if (!m || ++*count % r.everyLevels != 0) return;
            m->invoke("OpenReward", r.openDelay, [ref, counter, r] {
                // Looked up afresh, as openDelay has passed since the check outside and the
                // manager or the level may have changed in between.
                Coin_Earn_Manager* m = ref.get();
                PlayerController* pc = PlayerController::instance;
                if (!m || (pc && pc->isReseting)) return;  // the player moved on already
                m->amount = r.amount;
                m->ShowWindow();
                if (te::GameObject* g = counter.get()) g->setActive(true);
            });
        };
    }
    // The next level's board comes with the next-level window's going: a reward window still open
    // (the level moved on by code, a skip) goes with it.
    if (Velo_Events* next = ui.velo_NextLevel.get()) {
        // closeWindow leaves a reward window that is not open alone, so this can run after every
        // level, with or without a reward.
        te::Ref<Velo_Events> rewardWindow = cm.window;
        next->c_OnDirectDisable += [rewardWindow] { closeWindow(rewardWindow); };
    }
    // A completed doubling video closes its window; the component itself credits nothing.
    te::Ref<Velo_Events> rewardWin = cm.window;
    te::Ref<Offline_Manager> omRef(&om);
    // The event covers all rewarded videos, so the reward type picks the window and any other type
    // is ignored here. The offline window is hidden only if it is still showing.
    queue.listen(Custom_Advertisment::a_onRewardVideoComplete, [omRef, rewardWin] {
        if (rewardIs(Custom_Advertisment::REWARD_TYPE::OFFLINE_EARN)) {
            if (Offline_Manager* o = omRef.get(); o && o->window && o->window->gameObject().activeSelf()) o->Hide_Window();
        } else if (rewardIs(Custom_Advertisment::REWARD_TYPE::GAMEOVER_COIN_EARN)) {
            closeWindow(rewardWin);
        }
    });

    // Wakes all the managers together, now that each has its widgets and handlers. Anything they
    // need on waking must be set above this line.
    go.setActive(true);
    out.popups = &queue;
    out.booster = &bm;
    out.offline = &om;
    out.reward = &cm;
    out.continueOffer = &cont;
    out.gifts = &gm;
    return true;
}

}  // namespace tessera
