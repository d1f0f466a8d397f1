/*
 * Passes each trigger call straight to te::Haptics::play with one fixed kind, reading no member
 * state. Awake publishes the component in the static instance pointer and OnDestroy withdraws it.
 */
#include "ui/iOSHapticController.h"

#include "engine/core/StaticRegistry.h"
#include "engine/platform/Haptics.h"

namespace tessera {

iOSHapticController* iOSHapticController::instance = nullptr;

namespace {
// The pointer is static and can outlive a component, so a reset callback clears it too.
te::StaticReset s_reset([] { iOSHapticController::instance = nullptr; });
}

void iOSHapticController::Awake() {
    instance = this;
    SetupHapticGenerators();
}

void iOSHapticController::OnDestroy() {
    ReleaseHapticGenerators();
    // A later Awake may have put another component here, and that pointer must survive this one's
    // destruction.
    if (instance == this) instance = nullptr;
}

void iOSHapticController::TriggerImpactLight() {
    te::Haptics::play(te::HapticKind::ImpactLight);
}
void iOSHapticController::TriggerImpactMedium() {
    te::Haptics::play(te::HapticKind::ImpactMedium);
}
void iOSHapticController::TriggerImpactHeavy() {
    te::Haptics::play(te::HapticKind::ImpactHeavy);
}
void iOSHapticController::TriggerNotificationSuccess() {
    te::Haptics::play(te::HapticKind::NotificationSuccess);
}
void iOSHapticController::TriggerNotificationWarning() {
    te::Haptics::play(te::HapticKind::NotificationWarning);
}
void iOSHapticController::TriggerNotificationError() {
    te::Haptics::play(te::HapticKind::NotificationError);
}
void iOSHapticController::TriggerSelectionChange() {
    te::Haptics::play(te::HapticKind::SelectionChange);
}

}  // namespace tessera
