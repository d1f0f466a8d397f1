/*
 * Runs the countdown and the ways out of it. ShowContinue starts a tween that ends in Cancel_Click
 * unless ContinueButton_Click pauses it first; the press then takes the free revive or asks for a
 * rewarded video, whose outcome arrives through the listeners set up in Awake. CheckFreeRevive has
 * to run after Awake has read the saved counter and before isContinueAvailable or a press, because
 * both look at the flag it sets.
 */
#include "economy/Continue_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Continue_Manager* Continue_Manager::instance = nullptr;
bool Continue_Manager::isCancelPressed = false;
bool Continue_Manager::isFreeRevive = false;
int Continue_Manager::TotalContinueCounter = 0;

namespace {
// Repeats the starting values of the definitions above, so a new static member needs a line in
// both places.
te::StaticReset s_reset([] {
    Continue_Manager::instance = nullptr;
    Continue_Manager::isCancelPressed = false;
    Continue_Manager::isFreeRevive = false;
    Continue_Manager::TotalContinueCounter = 0;
});

// The video events carry no reward type, so both handlers ask this first and ignore videos
// requested for another reward.
bool isContinueVideo() {
    return Custom_Advertisment::instance &&
           Custom_Advertisment::instance->rewardType == Custom_Advertisment::REWARD_TYPE::CONTINUE;
}
}  // namespace

void Continue_Manager::Awake() {
    instance = this;
    ReadData();
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    listen(Custom_Advertisment::a_onRewardVideoInComplete, [this] { InComplete_video(); });
}

void Continue_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Continue_Manager::ReadData() {
    // The current value doubles as the default, so a missing key leaves the counter unchanged.
    TotalContinueCounter = te::PlayerPrefs::getInt("TotalContinueCounter", TotalContinueCounter);
}

void Continue_Manager::WriteData() {
    te::PlayerPrefs::setInt("TotalContinueCounter", TotalContinueCounter);
}

void Continue_Manager::CheckFreeRevive() {
    if (TotalContinueCounter <= 0) isFreeRevive = true;
}

// The free revive is tested before the ads, so the offer stands even when no video is ready.
bool Continue_Manager::isContinueAvailable(bool /*requriedBool*/) const {
    if (!IS_FEATURE_AVAILABLE) return false;
    if (isFreeRevive) return true;
    return Custom_Advertisment::instance && Custom_Advertisment::instance->isRewardVideoAvailable();
}

void Continue_Manager::setBars(float fill) {
    if (te::Image* s = continueSetup.slider.get()) s->setFillAmount(fill);
    if (te::Image* s = continueSetup.slider_energy.get()) s->setFillAmount(fill);
}

void Continue_Manager::ShowContinue() {
    // The window shows at once, with full bars.
    isCancelPressed = false;
    isContinuePressed = false;
    if (Velo_Events* w = continueSetup.window.get()) w->gameObject().setActive(true);
    sliderAmount = 1;
    setBars(1);
    // The countdown lasts 4 s of real time at any constant time scale, after 1 s of game time.
    VeloGlobal::Velo_KillTween(sliderDT);
    // The duration is scaled because the tween runs in game time: at a time scale of 0.5 it is 2 s
    // of game time, which takes 4 s to pass.
    sliderDT = te::Tween::to(
                   this, [this] { return sliderAmount; }, [this](float v) { sliderAmount = v; }, 0.0f,
                   4.0f * te::Time::timeScale())
                   .setDelay(1.0f)
                   .setEase(te::Ease::Linear)
                   .onUpdate([this] { setBars(sliderAmount); })
                   .onComplete([this] { Cancel_Click(); });
}

void Continue_Manager::ContinueButton_Click() {
    // One press only; the countdown stops while the video decides.
    if (isContinuePressed) return;
    isContinuePressed = true;
    sliderDT.pause();
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    // The free revive passes through the video's completion, as a watched video would.
    if (isFreeRevive) {
        isFreeRevive = false;
        ++TotalContinueCounter;
        // Saved at once, so the next launch reads a counter above 0 and CheckFreeRevive grants
        // nothing more.
        WriteData();
        if (ads) {
            // Sucessfull_video tests this type and would return with the window still open if
            // another one were left here.
            ads->rewardType = Custom_Advertisment::REWARD_TYPE::CONTINUE;
            Sucessfull_video();
        } else if (Velo_Events* w = continueSetup.window.get()) {
            w->gameObject().setActive(false);  // no ad component to pass the outcome through
        }
        return;
    }
    // No availability check before the request.
    if (!ads) return;
    ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::CONTINUE);
    Custom_Attribution::Log_Event("RV_Continue");
    Custom_Analytics::Log_Event("RV_Continue");
}

void Continue_Manager::Sucessfull_video() {
    if (!isContinueVideo()) return;
    if (Velo_Events* w = continueSetup.window.get()) w->gameObject().setActive(false);
}

void Continue_Manager::InComplete_video() {
    if (!isContinueVideo()) return;
    // Hidden before the cancel, so Cancel_Click finds the window inactive and skips CustomDisable.
    if (Velo_Events* w = continueSetup.window.get()) w->gameObject().setActive(false);
    Cancel_Click();
}

void Continue_Manager::Cancel_Click() {
    isCancelPressed = true;
    sliderDT.pause();
    if (Velo_Events* w = continueSetup.window.get(); w && w->gameObject().activeSelf()) w->CustomDisable();
}

}  // namespace tessera
