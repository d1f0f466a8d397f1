/*
 * Links tuning sources to the objects they tune through events. Handlers look up the joystick and
 * the scooper when an event fires, so these may be built after connecting; if one does not exist
 * at that moment, the event passes it by.
 */
#include "app/scene/TuningWiring.h"

#include <memory>

#include "app/scene/AdMediationVariables.h"
#include "level/NewJoyStick.h"
#include "level/WiperController.h"
#include "settings/Custom_AB_Test.h"
#include "settings/Quality_Manager.h"
#include "settings/ScooperTuning.h"

namespace tessera {

void TuningWiring::apply(const ScooperTuning& t, WiperController& w) {
    w.moveSensitivity = t.moveSensitivity;
    w.turnSpeed = t.turnSpeed;
    w.force = t.force;
    w.forceLimit = t.forceLimit;
    w.friction = t.friction;
    w.frictionNoTouch = t.frictionNoTouch;
    w.minDragRequired = t.minDragRequired;
    w.boostMultiplierScale = t.boostMultiplierScale;
}

void TuningWiring::connect(Custom_AB_Test& ab, const ScooperTuning& tuning) {
    ab.variables = std::make_shared<AdMediationVariables>();
    // A copy of the caller's record, so values written through the test leave the original
    // unchanged.
    ab.scooper = std::make_shared<ScooperTuning>(tuning);
    // The scooper of the moment: the variables arrive when the network is ready, long after building.
    ab.onScooperTuned += [](const ScooperTuning& t) {
        if (WiperController* w = WiperController::instance) apply(t, *w);
    };
}

void TuningWiring::connect(Quality_Manager& q) {
    // The two events stay separate because the joystick depends on the resolution alone, while the
    // scooper must wait for the whole profile.
    q.onResolutionApplied += [] {
        if (NewJoyStick::instance) NewJoyStick::instance->CalculateDPI();
    };
    q.onProfileApplied += [] {
        if (WiperController::instance) WiperController::instance->on_XML_Update();
    };
}

}  // namespace tessera
