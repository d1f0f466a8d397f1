/*
 * Loads and saves the haptics setting and forwards each trigger to iOSHapticController. All
 * triggers go through one gate, so none tests the setting itself.
 */
#include "ui/CustomHaptic.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "ui/iOSHapticController.h"

namespace tessera {

CustomHaptic* CustomHaptic::instance = nullptr;
bool CustomHaptic::isHaptic = true;

namespace {
te::StaticReset s_reset([] {
    CustomHaptic::instance = nullptr;
    CustomHaptic::isHaptic = true;
});

template <class F>
void device(F f) {
    // The trigger is dropped silently when the setting is off or no controller instance exists, so
    // callers need no checks of their own.
    if (CustomHaptic::isHaptic && iOSHapticController::instance) (iOSHapticController::instance->*f)();
}
}  // namespace

void CustomHaptic::Awake() {
    instance = this;
    // A missing key counts as on; any stored value other than 1 counts as off.
    isHaptic = te::PlayerPrefs::getInt("isHaptic", 1) == 1;
    if (auto* t = hapticToggle.get()) {
        // The toggle is inverted, and must show the loaded value before the handler below reads it
        // back, or the saved setting would be overwritten.
        t->setIsOnWithoutNotify(!isHaptic);
        listen(t->onValueChanged, [this](bool) { HapticButton_Click(); });
    }
    HapticButton_Click();
}

void CustomHaptic::Start() {
    Trigger_Light();
}

void CustomHaptic::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CustomHaptic::HapticButton_Click() {
    // Without a toggle the loaded value stands and is simply saved again.
    if (auto* t = hapticToggle.get()) isHaptic = !t->isOn();
    te::PlayerPrefs::setInt("isHaptic", isHaptic ? 1 : 0);
    if (auto* off = OffLine.get()) off->setActive(!isHaptic);
}

void CustomHaptic::Trigger_Light() {
    device(&iOSHapticController::TriggerImpactLight);
}
void CustomHaptic::Trigger_Medium() {
    device(&iOSHapticController::TriggerImpactMedium);
}
void CustomHaptic::Trigger_Heavy() {
    device(&iOSHapticController::TriggerImpactHeavy);
}
void CustomHaptic::Trigger_Error() {
    device(&iOSHapticController::TriggerNotificationError);
}
void CustomHaptic::Trigger_Success() {
    device(&iOSHapticController::TriggerNotificationSuccess);
}
void CustomHaptic::Trigger_SelectionChange() {
    device(&iOSHapticController::TriggerSelectionChange);
}

}  // namespace tessera
