#include "economy/Booster_Manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "economy/StoredTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/WiperController.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "settings/Game_Manager.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/Initial_Popup_Manager.h"
#include "ui/LocalizeString.h"
#include "ui/UI_Button_Haptic.h"
#include "ui/UI_Button_Sound.h"
#include "ui/VeloGlobal.h"

namespace tessera {

Booster_Manager* Booster_Manager::instance = nullptr;
bool Booster_Manager::isInQueue = true;

namespace {
te::StaticReset s_reset([] {
    Booster_Manager::instance = nullptr;
    Booster_Manager::isInQueue = true;
});
constexpr const char* kTimeKey = "boosterCurrentTime";

void recheckQueue() {
    if (Initial_Popup_Manager::instance) Initial_Popup_Manager::instance->ReCheckPopup();
}
}  // namespace

std::string Booster_Manager::RemainingKey(int index) {
    return "remainingDuration_" + std::to_string(index);
}

// A value of 299.9 is cut to 299 and gives "04:59"; 3723 gives "01:02:03". Zero and negative
// values give "00:00".
std::string Booster_Manager::FormatRemaining(float seconds) {
    const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h == 0) return fmt::format("{:02}:{:02}", m, s);
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

void Booster_Manager::setAlpha(te::Text* label, float alpha) {
    if (label) label->color.a = alpha;
}

te::GameObject* Booster_Manager::other(const BOOSTER& b, size_t i) {
    return i < b.otherObjects.size() ? b.otherObjects[i].get() : nullptr;
}

void Booster_Manager::Awake() {
    // 1
    instance = this;
    ReadData();
    // The time away counts a moment after creation, once the scene's other components are awake.
    invoke("OnAppEnter", 0.02f, [this] { OnAppEnter(); });
    // Only a completed video matters; the not-completed outcome does nothing.
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    // The labels show the full duration until a booster runs.
    for (int i = 0; i < static_cast<int>(boosters.size()); ++i) ResetText(i);
}

void Booster_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Booster_Manager::ResetText(int index) {
    if (index != 0 || boosters.empty()) return;
    BOOSTER& b = boosters[0];
    b.shownSeconds = -1;
    const int minutes = static_cast<int>(b.DURATION / 60);
    const std::string m = std::to_string(minutes);
    if (auto* t = b.timer_LBL.get()) t->setText(m + LocalizeString::phrase("mins"));
    if (auto* t = b.timer_LBL_2.get()) t->setText(m + LocalizeString::phrase("mins"));
    if (auto* t = b.popupMessage.get())
        t->setText(LocalizeString::phrase("DOUBLE THE SIZE OF YOUR SCOOPER FOR ") + m +
                   LocalizeString::phrase(" MINUTES"));
}

void Booster_Manager::ReadData() {
    for (size_t i = 0; i < boosters.size(); ++i)
        boosters[i].remainingDuration = te::PlayerPrefs::getFloat(RemainingKey(static_cast<int>(i)), -1.0f);
}

// Call Save_Current_Time right after this. With an old time next to a new remainder, the next
// OnAppEnter would subtract seconds that Update has already counted.
void Booster_Manager::WriteData() {
    for (size_t i = 0; i < boosters.size(); ++i)
        te::PlayerPrefs::setFloat(RemainingKey(static_cast<int>(i)), boosters[i].remainingDuration);
}

void Booster_Manager::Save_Current_Time() {
    StoredTime::Write(kTimeKey, te::WallClock::nowMs());
}

double Booster_Manager::Get_Second_Difference_Booster() {
    const int64_t now = te::WallClock::nowMs();
    const int64_t stored = StoredTime::Read(kTimeKey).value_or(now);
    Save_Current_Time();
    // A clock set back (or a stored time from a later clock) is no time away: a negative amount
    // would add to the remainder, and without bound.
    return static_cast<double>(std::max<int64_t>(now - stored, 0)) / 1000.0;
}

void Booster_Manager::OnAppEnter() {
    // A damaged stored time counts as missing, like no time at all.
    if (!StoredTime::Read(kTimeKey)) Save_Current_Time();
    // This also stores now, so the same time away never counts twice.
    timeDifference = Get_Second_Difference_Booster();
    // 3
    Calculate_BoosterValue();
}

void Booster_Manager::Calculate_BoosterValue() {
    for (size_t i = 0; i < boosters.size(); ++i) {
        BOOSTER& b = boosters[i];
        // With 200 s left and 60 s away, 140 s remain. The floor of 0 also turns the -1 of an
        // unstored booster into 0.
        b.remainingDuration = static_cast<float>(std::max(b.remainingDuration - timeDifference, 0.0));
        // A remainder of 1 s or less starts nothing. If the booster was already ticking before a
        // pause, isTicking stays true and Update finishes it.
        if (b.remainingDuration > 1) {
            VeloGlobal::CustomActive(b.shineSystem.get(), true);
            VeloGlobal::CustomActive(b.shineSystem_2.get(), true);
            setAlpha(b.timer_LBL.get(), 1);
            setAlpha(b.timer_LBL_2.get(), 1);
            b.isTicking = true;
            ActivateBooster(static_cast<int>(i));
        }
    }
}

void Booster_Manager::Booster_Click(int index) {
    // Remembered for the retry and for the video's reward.
    rewardBooster_Index = index;
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable()) {
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::BOOSTERS);
        Custom_Attribution::Log_Event("RV_CoinBoost");
        Custom_Analytics::Log_Event("Booster_Reward_Video");
        return;
    }
    // Wait for one, then ask again for the same booster.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    m_videoWait =
        startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { Booster_Click(rewardBooster_Index); }));
}

// The event also comes for videos shown for other rewards; rewardType tells them apart.
void Booster_Manager::Sucessfull_video() {
    if (Custom_Advertisment::instance &&
        Custom_Advertisment::instance->rewardType == Custom_Advertisment::REWARD_TYPE::BOOSTERS)
        ApplyBooster(rewardBooster_Index);
}

// A video for a running booster adds to it: with 120 s left and a DURATION of 300, 120 + 301 gives
// 421 s. An index outside the list changes nothing.
void Booster_Manager::ApplyBooster(int index) {
    if (index < 0 || index >= static_cast<int>(boosters.size())) return;
    BOOSTER& b = boosters[static_cast<size_t>(index)];
    // A fresh booster (stored at -1) gets exactly DURATION; a running one is extended.
    b.remainingDuration += b.DURATION + 1;
    // Entries 2 and 4 of otherObjects are what shows while a booster runs.
    b.isTicking = true;
    VeloGlobal::CustomActive(b.shineSystem.get(), true);
    VeloGlobal::CustomActive(b.shineSystem_2.get(), true);
    setAlpha(b.timer_LBL.get(), 1);
    setAlpha(b.timer_LBL_2.get(), 1);
    VeloGlobal::CustomActive(other(b, 2), true);
    VeloGlobal::CustomActive(other(b, 4), true);
    // Entry 3 is a button: pressing it runs the handlers the scene data bound to a started booster.
    if (te::GameObject* go = other(b, 3))
        if (auto* button = go->getComponentInChildren<te::Button>(true)) button->click();
    // The scooper grows.
    ActivateBooster(index);
    // Saved at once: a kill right after the video must not lose the booster.
    WriteData();
    Save_Current_Time();
    m_sinceSave = 0;
}

// The index is unused, as one flag on the wiper serves every booster. It is set before UpdateSize
// so that the call finds the booster on.
void Booster_Manager::ActivateBooster(int /*index*/) {
    if (WiperController* w = WiperController::instance) {
        w->isBoosterActive = true;
        w->UpdateSize();
    }
}

// Reverses the display steps of ApplyBooster, then puts back the idle text. The index is not
// checked here, so the caller must pass a valid one.
void Booster_Manager::Booster_Finished(int index) {
    BOOSTER& b = boosters[static_cast<size_t>(index)];
    VeloGlobal::CustomActive(b.shineSystem.get(), false);
    VeloGlobal::CustomActive(b.shineSystem_2.get(), false);
    setAlpha(b.timer_LBL.get(), 0.5f);
    setAlpha(b.timer_LBL_2.get(), 0.5f);
    b.isTicking = false;
    b.shownSeconds = -1;
    VeloGlobal::CustomActive(other(b, 2), false);
    VeloGlobal::CustomActive(other(b, 4), false);
    ResetText(index);
    if (WiperController* w = WiperController::instance) {
        w->isBoosterActive = false;
        w->UpdateSize();
    }
}

void Booster_Manager::Update() {
    if (Custom_Advertisment::isAdPlaying) return;
    bool running = false;
    for (size_t i = 0; i < boosters.size(); ++i) {
        BOOSTER& b = boosters[i];
        if (!b.isTicking) continue;
        running = true;
        // Game time: a slowed game slows the booster too.
        b.remainingDuration -= te::Time::deltaTime();
        // The labels change once a second; formatting them every frame would be waste.
        const long long whole = b.remainingDuration > 0 ? static_cast<long long>(b.remainingDuration) : 0;
        if (whole != b.shownSeconds) {
            b.shownSeconds = whole;
            const std::string text = FormatRemaining(b.remainingDuration);
            if (auto* t = b.timer_LBL.get()) t->setText(text);
            if (auto* t = b.timer_LBL_2.get()) t->setText(text);
        }
        if (b.remainingDuration <= 0) Booster_Finished(static_cast<int>(i));
    }
    // Saved every second while a booster runs (and once more as it ends), so that a killed app
    // resumes with what it had, less the time away.
    if (!running) return;
    m_sinceSave += te::Time::unscaledDeltaTime();
    const bool ended =
        std::none_of(boosters.begin(), boosters.end(), [](const BOOSTER& b) { return b.isTicking; });
    if (m_sinceSave >= saveInterval || ended) {
        m_sinceSave = 0;
        WriteData();
        Save_Current_Time();
    }
}

void Booster_Manager::CustomStart() {
    // The delay is longer than the 0.02 s that Awake gives OnAppEnter, which decides whether a
    // stored booster is ticking.
    invoke("CheckBooster", 0.2f, [this] { CheckBooster(); });
}

void Booster_Manager::CheckBooster() {
    const bool running = !boosters.empty() && boosters[0].isTicking;
    const int enabled = XML_CONSTANTS::instance ? XML_CONSTANTS::instance->VARIABLE.BOOST_POPUP_ENABLED : 0;
    // An empty list ends here too, so boosters[0] exists in the branch below.
    if (running || Game_Manager::seassionCount <= 0 || enabled != 1 || boosters.empty()) {
        // Nothing to offer: the popup queue moves on.
        isInQueue = false;
        recheckQueue();
    } else if (te::GameObject* opener = other(boosters[0], 1)) {
        // The offer opens silently, as if its button were pressed without sound or tap; the queue waits.
        auto* button = opener->getComponentInChildren<te::Button>(true);
        auto* haptic = button ? button->getComponent<UI_Button_Haptic>() : nullptr;
        auto* sound = button ? button->getComponent<UI_Button_Sound>() : nullptr;
        if (haptic) haptic->isEnabled = false;
        if (sound) sound->isEnabled = false;
        if (button) button->click();
        // Only this click is silent; the player's later taps on the same button need both again.
        if (haptic) haptic->isEnabled = true;
        if (sound) sound->isEnabled = true;
    }
    // A running booster shows its running objects either way.
    if (running && !boosters.empty()) {
        VeloGlobal::CustomActive(other(boosters[0], 2), true);
        VeloGlobal::CustomActive(other(boosters[0], 4), true);
    }
}

void Booster_Manager::OnApplicationPause(bool paused) {
    if (paused) {
        WriteData();
        Save_Current_Time();
    } else {
        OnAppEnter();
    }
}

void Booster_Manager::OnApplicationQuit() {
    OnAppExit();
}

void Booster_Manager::OnAppExit() {
    WriteData();
    Save_Current_Time();
}

}  // namespace tessera
