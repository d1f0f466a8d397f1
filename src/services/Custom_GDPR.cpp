/*
 * Holds the consent answer and the two dialog choices, mirrors them to PlayerPrefs, and passes an
 * accept or reject on to whichever ad components exist. Awake loads the saved values, and Start
 * then puts them on the toggles. CheckForDialog later either brings up the privacy button or
 * accepts straight away. A toggle change only saves and picks which answer button is visible; the
 * consent flag itself is changed by GDPR_Accept and GDPR_Reject.
 */
#include "services/Custom_GDPR.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "services/Custom_AdMediation.h"
#include "services/Custom_Advertisment.h"
#include "ui/ToggleAnimation.h"

namespace tessera {

Custom_GDPR* Custom_GDPR::instance = nullptr;
int Custom_GDPR::GDPR_FLAG = 2;
bool Custom_GDPR::isEuropeRegion = false;

namespace {
te::StaticReset s_reset([] {
    Custom_GDPR::instance = nullptr;
    Custom_GDPR::GDPR_FLAG = 2;
    Custom_GDPR::isEuropeRegion = false;
});

void setShown(const te::Ref<te::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->setActive(on);
}

// A state set without notifying the toggle still moves its animation.
void tellToggleAnimation(te::Toggle& toggle, bool on) {
    if (auto* a = toggle.getComponent<ToggleAnimation>()) a->OnTargetToggleValueChanged(on);
}
}  // namespace

void Custom_GDPR::Awake() {
    instance = this;
    // With nothing saved yet, the answer loads as 2 and both toggles load as on.
    GDPR_FLAG = te::PlayerPrefs::getInt("GDPR_FLAG", 2);
    isAnalytics_Flag = te::PlayerPrefs::getInt("isAnalytics_Flag", 1) == 1;
    isAdvertisment_Flag = te::PlayerPrefs::getInt("isAdvertisment_Flag", 1) == 1;
    // Gives the ad code the saved answer at load time; later answers reach it through UpdateGDPR.
    Custom_Advertisment::AD_GDPR_FLAG = GDPR_FLAG;
    if (auto* t = analyticsToggle.get()) listen(t->onValueChanged, [this](bool) { AnaltyicsChange(); });
    if (auto* t = advertismentToggle.get()) listen(t->onValueChanged, [this](bool) { AdvertismentChange(); });
}

void Custom_GDPR::Start() {
    Set_UI_Items();
}

void Custom_GDPR::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Custom_GDPR::save() {
    te::PlayerPrefs::setInt("GDPR_FLAG", GDPR_FLAG);
    te::PlayerPrefs::setInt("isAnalytics_Flag", isAnalytics_Flag ? 1 : 0);
    te::PlayerPrefs::setInt("isAdvertisment_Flag", isAdvertisment_Flag ? 1 : 0);
}

// No answer (nullopt) is handled like false: the button stays hidden and consent is recorded as 1.
void Custom_GDPR::CheckForDialog(std::optional<bool> isEurope) {
    if (auto* b = privacyButton.get()) b->gameObject().setActive(false);
    if (isEurope.value_or(false)) {
        isEuropeRegion = true;
        if (auto* b = privacyButton.get()) {
            b->gameObject().setActive(true);
            // Never answered: open the dialog by itself; a saved answer stands.
            if (GDPR_FLAG == 2) b->click();
        }
        return;
    }
    GDPR_Accept();
}

void Custom_GDPR::GDPR_Accept() {
    // The flag is set and saved before the ad components are told, so the answer is kept even when
    // neither of them exists.
    GDPR_FLAG = 1;
    save();
    if (Custom_AdMediation::instance) Custom_AdMediation::instance->GrantConsent();
    if (Custom_Advertisment::instance) Custom_Advertisment::instance->UpdateGDPR(1, isEuropeRegion);
}

void Custom_GDPR::GDPR_Reject() {
    GDPR_FLAG = 0;
    save();
    if (Custom_AdMediation::instance) Custom_AdMediation::instance->RevokeConsent();
    if (Custom_Advertisment::instance) Custom_Advertisment::instance->UpdateGDPR(0, isEuropeRegion);
}

void Custom_GDPR::AnaltyicsChange() {
    // Without a toggle the loaded value stands, and it still counts for saving and for the
    // buttons.
    if (auto* t = analyticsToggle.get()) isAnalytics_Flag = t->isOn();
    save();
    CheckGDRP();
}

void Custom_GDPR::AdvertismentChange() {
    if (auto* t = advertismentToggle.get()) isAdvertisment_Flag = t->isOn();
    save();
    CheckGDRP();
}

void Custom_GDPR::CheckGDRP() {
    // Analytics on with advertising off gives false, so reject is shown and accept is hidden.
    const bool both = isAnalytics_Flag && isAdvertisment_Flag;
    setShown(acceptBtn, both);
    setShown(rejectBtn, !both);
}

void Custom_GDPR::Set_UI_Items() {
    if (auto* t = analyticsToggle.get()) {
        t->setIsOnWithoutNotify(isAnalytics_Flag);
        tellToggleAnimation(*t, isAnalytics_Flag);
    }
    if (auto* t = advertismentToggle.get()) {
        t->setIsOnWithoutNotify(isAdvertisment_Flag);
        tellToggleAnimation(*t, isAdvertisment_Flag);
    }
    // Called by hand because the silent updates above raised no change event. This is what gives
    // the answer buttons their first state.
    AnaltyicsChange();
    AdvertismentChange();
}

}  // namespace tessera
