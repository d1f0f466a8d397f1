/*
 * Registers the detector with the scene's UiSystem on waking and removes it on destruction if that
 * system is found.
 */
#include "engine/ui/TouchDetector.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace te {

void TouchDetector::Awake() {
    Button::Awake();
    scene().system<UiSystem>().addTouchDetector(*this);
}

void TouchDetector::OnDestroy() {
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeTouchDetector(*this);
}

}  // namespace te
