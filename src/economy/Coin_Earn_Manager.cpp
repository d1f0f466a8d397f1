/*
 * Drives the window that pays out coins after a level: it counts the amount up on screen, adds a
 * running booster's doubling as a second count, and handles the button that doubles the reward.
 * ShowWindow is the entry point and reads amount, which must be set beforehand. TotalEarnCounter,
 * kept in PlayerPrefs, decides whether the doubling is free or needs a rewarded video. The
 * booster's state is read from Booster_Manager, and the placement and pivot windows are simply
 * opened and closed here.
 */
#include "economy/Coin_Earn_Manager.h"

#include "economy/Booster_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "settings/Game_Manager.h"
#include "ui/CustomHaptic.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Coin_Earn_Manager* Coin_Earn_Manager::instance = nullptr;
bool Coin_Earn_Manager::wasActive = false;
int Coin_Earn_Manager::TotalEarnCounter = 0;
bool Coin_Earn_Manager::isFreeDoubleEarn = false;

namespace {
// Puts the statics back to the values they are defined with above; a new static needs a line here
// too.
te::StaticReset s_reset([] {
    Coin_Earn_Manager::instance = nullptr;
    Coin_Earn_Manager::wasActive = false;
    Coin_Earn_Manager::TotalEarnCounter = 0;
    Coin_Earn_Manager::isFreeDoubleEarn = false;
});

// Looks at the first booster only; with no manager or an empty list, none is running.
bool boosterRunning() {
    Booster_Manager* b = Booster_Manager::instance;
    return b && !b->boosters.empty() && b->boosters[0].isTicking;
}

void show(const te::Ref<te::GameObject>& go, bool on) {
    VeloGlobal::CustomActive(go.get(), on);
}
void show(const te::Ref<te::Text>& t, bool on) {
    if (te::Text* label = t.get()) label->gameObject().setActive(on);
}
}  // namespace

void Coin_Earn_Manager::Awake() {
    instance = this;
    ReadData();
    if (Velo_Events* w = window.get()) w->gameObject().setActive(false);
    // Both outcomes are the scene's to act on: the component credits nothing.
    listen(Custom_Advertisment::a_onRewardVideoComplete, [] {});
    listen(Custom_Advertisment::a_onRewardVideoInComplete, [] {});
    for (auto& r : lbl_ranks)
        if (te::Text* t = r.get()) t->setText("");
    if (Velo_Events* w = velo_pivot_Window.get()) w->gameObject().setActive(false);
    if (Velo_Events* w = velo_Placement_Window.get()) w->gameObject().setActive(false);
}

void Coin_Earn_Manager::Start() {
    RefreshPosition();
}

void Coin_Earn_Manager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a successor that has already woken
    // stays registered.
    if (instance == this) instance = nullptr;
}

void Coin_Earn_Manager::ReadData() {
    // The current value doubles as the default, so a missing key leaves the counter as it is.
    TotalEarnCounter = te::PlayerPrefs::getInt("TotalEarnCounter", TotalEarnCounter);
}

void Coin_Earn_Manager::WriteData() {
    te::PlayerPrefs::setInt("TotalEarnCounter", TotalEarnCounter);
}

void Coin_Earn_Manager::refreshLabels() {
    // Both labels derive from displayAmount, so the doubled figure keeps pace with the count-up by
    // itself.
    if (auto* t = lbl_amount.get()) t->setText("<sprite=0>" + VeloGlobal::FormatNumber(displayAmount));
    if (auto* t = lbl_double_amount.get()) t->setText("<sprite=0>" + VeloGlobal::FormatNumber(2.0 * displayAmount));
}

// Set amount anew before each call, because a running booster doubles it in place. With 40 coins
// and a booster, target stays 40 and amount becomes 80: the labels count 0 to 40, then 40 to 80.
// An amount of 4 is raised to 10 first.
void Coin_Earn_Manager::ShowWindow() {
    show(bonusText, false);
    // Never below 10; the count-up runs to this value.
    if (amount <= 10) amount = 10;
    const float target = amount;
    // The first reward of all may be doubled without a video.
    if (TotalEarnCounter <= 0) isFreeDoubleEarn = true;
    // A running booster doubles what is paid, not the first count-up.
    if (boosterRunning()) amount *= 2;
    show(double_Video_Icon, !isFreeDoubleEarn);
    // Zeroed before the labels are refreshed, so they read 0 during the one-second delay and not
    // the previous total.
    displayAmount = 0;
    wasActive = true;
    if (te::Text* t = lbl_bezier_coin_Amount.get()) {
        t->setText("");
        t->gameObject().setActive(false);
    }
    if (Velo_Events* w = window.get()) w->gameObject().setActive(true);
    show(emptyFuel, false);
    show(crashLanding, false);
    refreshLabels();
    // The count-up, then the booster bonus.
    VeloGlobal::Velo_KillTween(m_countUp);
    // The first count ends 2.5 s after opening (1.0 delay plus 1.5).
    m_countUp = te::Tween::to(
                    this, [this] { return displayAmount; }, [this](float a) { displayAmount = a; }, target, 1.5f)
                    .setDelay(1.0f)
                    .setEase(te::Ease::Linear)
                    .onUpdate([this] { refreshLabels(); })
                    .onComplete([this] {
                        if (!boosterRunning()) return;
                        show(bonusText, true);
                        // The bonus count takes another 1.3 s and starts from where the first one
                        // stopped. It is stored in the same handle, so reopening the window kills
                        // whichever of the two is running.
                        m_countUp = te::Tween::to(
                                        this, [this] { return displayAmount; },
                                        [this](float a) { displayAmount = a; }, amount, 0.8f)
                                        .setDelay(0.5f)
                                        .setEase(te::Ease::Linear)
                                        .onUpdate([this] { refreshLabels(); });
                    });
    // The headings of a cleared level; a single-player game shows the game-over set instead.
    show(levelSucessfull, true);
    show(continueStatus_Sucess, true);
    show(levelFailed, false);
    show(levelGameover, false);
    show(continueStatus_Failed, false);
    show(continueStatus_NoThanks, false);
    // Runs after the general set and overrides it; without a Game_Manager the cleared-level
    // headings stay.
    if (Game_Manager::instance && Game_Manager::instance->mode_game == Game_Manager::_GAMEMODE::SINGLE_PLAYER) {
        show(continueStatus_NoThanks, true);
        show(levelGameover, true);
        show(continueStatus_Sucess, false);
        show(continueStatus_Failed, false);
        show(levelSucessfull, false);
        show(levelFailed, false);
    }
}

void Coin_Earn_Manager::COINEARN_Double_Collect_Click() {
    // The free doubling costs no video, once.
    if (isFreeDoubleEarn) {
        isFreeDoubleEarn = false;
        // Raising the counter above zero is what keeps ShowWindow from offering the free doubling
        // again, and saving it carries that over to the next start. Until the button is pressed,
        // the offer stands.
        ++TotalEarnCounter;
        WriteData();
        return;
    }
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable()) {
        if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Medium();
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::GAMEOVER_COIN_EARN);
        Custom_Attribution::Log_Event("RV_DoubleCoin");
        Custom_Analytics::Log_Event("RV_DoubleCoin");
        return;
    }
    // Wait for one, then press again.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    // When a video turns up, this handler runs again from the top. The check above keeps repeated
    // presses from starting a second wait.
    m_videoWait = startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { COINEARN_Double_Collect_Click(); }));
}

void Coin_Earn_Manager::ShowPlacementWindow() {
    if (Velo_Events* w = velo_Placement_Window.get()) w->gameObject().setActive(true);
}
void Coin_Earn_Manager::HidePlacementWindow() {
    // An open window is closed through CustomDisable, not by switching its object off directly;
    // one that is already inactive is left alone.
    if (Velo_Events* w = velo_Placement_Window.get(); w && w->gameObject().activeSelf()) w->CustomDisable();
}
void Coin_Earn_Manager::ShowPivottWindow() {
    if (Velo_Events* w = velo_pivot_Window.get()) w->gameObject().setActive(true);
}
void Coin_Earn_Manager::HidePivottWindow() {
    if (Velo_Events* w = velo_pivot_Window.get(); w && w->gameObject().activeSelf()) w->CustomDisable();
}

void Coin_Earn_Manager::RefreshPosition() {
    if (te::GameObject* p = sprPivot.get()) {
        // Resets only the local position and scale, relative to the parent; the rotation is not
        // touched.
        p->transform().setLocalPosition({0, 0, 0});
        p->transform().setLocalScale(te::Vector3(1));
    }
}

}  // namespace tessera
