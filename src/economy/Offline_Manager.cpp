#include "economy/Offline_Manager.h"

#include <algorithm>
#include <cmath>

#include "economy/StoredTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/WallClock.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_SocialSDK.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/CustomHaptic.h"
#include "ui/Initial_Popup_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Offline_Manager* Offline_Manager::instance = nullptr;
bool Offline_Manager::isInQueue = true;

namespace {
te::StaticReset s_reset([] {
    Offline_Manager::instance = nullptr;
    Offline_Manager::isInQueue = true;
});
constexpr const char* kTimeKey = "offlineCurrentTime";

void recheckQueue() {
    if (Initial_Popup_Manager::instance) Initial_Popup_Manager::instance->ReCheckPopup();
}
}  // namespace

void Offline_Manager::Awake() {
    instance = this;
    // OnAppEnter returns early when the feature is off and would never clear the flag, so the
    // queue is released here.
    if (!IS_FEATURE_ENABLED) isInQueue = false;
    if (Velo_Events* w = window.get()) w->gameObject().setActive(false);
    // Both video outcomes are left to the scene: the component credits nothing.
    listen(Custom_Advertisment::a_onRewardVideoComplete, [] {});
    listen(Custom_Advertisment::a_onRewardVideoInComplete, [] {});
}

void Offline_Manager::OnDestroy() {
    // A newer component may have taken the slot in its own Awake; only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void Offline_Manager::CustomStart() {
    invoke("OnAppEnter", 1.0f, [this] { OnAppEnter(); });
}

void Offline_Manager::Save_Current_Time() {
    StoredTime::Write(kTimeKey, te::WallClock::nowMs());
}

double Offline_Manager::Get_Second_Difference() {
    // The clock is read once and also stands in for a missing time, which makes the difference
    // exactly 0.
    const int64_t now = te::WallClock::nowMs();
    return static_cast<double>(now - StoredTime::Read(kTimeKey).value_or(now)) / 1000.0;
}

void Offline_Manager::OnAppEnter() {
    // The queue flag of a switched-off feature was cleared at creation already.
    if (!IS_FEATURE_ENABLED) return;
    // A damaged stored time counts as missing.
    if (!StoredTime::Read(kTimeKey)) Save_Current_Time();
    // The stored time stays: only a shown window replaces it.
    timeDifference = static_cast<float>(Get_Second_Difference());
    // 4
    Calculate_Offline_Value();
    // More than 90 s away at the defaults; the queue moves on when the window closes.
    if (amount > 15) {
        Show_Offline_Bonus_Window();
        // Restarts the measurement, so the span just shown is not counted again.
        Save_Current_Time();
        return;
    }
    // No window; the queue moves on in the tween facility's next update.
    te::Sequence::create().appendCallback([] {
        // The flag falls before the recheck, so the queue finds this step finished.
        isInQueue = false;
        recheckQueue();
    });
}

// The same factor limits the hours and enters the rate. With a factor of 2, OFFLINE_BASE 5 and
// OFFLINE_POWER_FACTOR 1, three hours away count as 2, the rate is 5 x 2 = 10 a minute, and amount
// becomes 2 x 10 x 60 = 1200.
void Offline_Manager::Calculate_Offline_Value() {
    const CONSTATNS defaults;
    const CONSTATNS& v = XML_CONSTANTS::instance ? XML_CONSTANTS::instance->VARIABLE : defaults;
    // The factor caps the hours counted.
    float hours = timeDifference / 3600.0f;
    if (hours > v.local_offline_factor) hours = v.local_offline_factor;
    // Coins per minute.
    const float rate = v.OFFLINE_BASE * std::pow(v.local_offline_factor, v.OFFLINE_POWER_FACTOR);
    // Never more than 120 hours, whatever the factor allows.
    const float capped = std::min(hours, 120.0f);
    te::Log::debug("offline rate {} time Diff{}", rate, capped);
    // 6
    amount = capped * rate * 60;
}

void Offline_Manager::refreshAmount() {
    if (auto* t = lbl_amount.get()) t->setText("<sprite=0>" + VeloGlobal::FormatNumber(displayAmount));
}

void Offline_Manager::Show_Offline_Bonus_Window() {
    // The buttons wait for the count-up.
    if (Velo_Events* w = window.get()) w->gameObject().setActive(true);
    // The buttons stay hidden until the count-up completes.
    if (Velo_Events* b = buttons_window.get()) b->gameObject().setActive(false);
    // The doubled offer, with a space after the coin icon (the count-up's label has none).
    if (auto* t = lbl_double_amount.get()) t->setText("<sprite=0> " + VeloGlobal::FormatNumber(2.0 * amount));
    // 3
    refreshAmount();
    // An earlier count-up still running would write displayAmount alongside the new one.
    VeloGlobal::Velo_KillTween(m_countUp);
    m_countUp = te::Tween::to(
                    this, [this] { return displayAmount; }, [this](float a) { displayAmount = a; }, amount, 1.5f)
                    .setEase(te::Ease::Linear)
                    .onUpdate([this] { refreshAmount(); })
                    .onComplete([this] {
                        if (Velo_Events* b = buttons_window.get()) b->gameObject().setActive(true);
                    });
}

void Offline_Manager::Hide_Window() {
    if (Velo_Events* w = window.get(); w && w->gameObject().activeSelf()) w->CustomDisable();
    invoke("AdvanceQueue", 0.25f, [] {
        isInQueue = false;
        recheckQueue();
    });
}

void Offline_Manager::OFFLINEBONUS_Double_Collect_Click() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable()) {
        if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Medium();
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::OFFLINE_EARN);
        // Logged when the video is requested, whatever its outcome.
        Custom_SocialSDK::Log_Event("Offline_Reward_Video");
        Custom_Attribution::Log_Event("RV_OfflineVideo");
        return;
    }
    // Further clicks while a wait is running start no second one; the wait's callback enters this
    // method again to try the video once more.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    m_videoWait = startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { OFFLINEBONUS_Double_Collect_Click(); }));
}

void Offline_Manager::OnApplicationPause(bool paused) {
    if (paused && IS_FEATURE_ENABLED) Save_Current_Time();
}

void Offline_Manager::OnApplicationQuit() {
    OnAppExit();
}

void Offline_Manager::OnAppExit() {
    Save_Current_Time();
}

}  // namespace tessera
