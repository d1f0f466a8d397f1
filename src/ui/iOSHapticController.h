#pragma once
// The device haptics layer the game talks to. Each request goes to the engine's haptics, which
// records it and rumbles a connected game controller.
#include "engine/core/Component.h"

namespace tessera {

class iOSHapticController : public te::Component {
public:
    static iOSHapticController* instance;

    void Awake() override;
    void OnDestroy() override;

    void TriggerImpactLight();
    void TriggerImpactMedium();
    void TriggerImpactHeavy();
    void TriggerNotificationSuccess();
    void TriggerNotificationWarning();
    void TriggerNotificationError();
    void TriggerSelectionChange();
    // Housekeeping of devices that keep haptic generators; nothing to do here.
    void SetupHapticGenerators() {}
    void PrepareHapticEngine() {}
    void ReleaseHapticGenerators() {}
};

}  // namespace tessera
