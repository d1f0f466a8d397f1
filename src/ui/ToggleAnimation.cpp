/*
 * Subscribes to the toggle in Awake and turns each change into a play direction for targetDT,
 * which OnDestroy kills because a kept tween does not end itself.
 */
#include "ui/ToggleAnimation.h"

#include "engine/ui/Toggle.h"

namespace tessera {

void ToggleAnimation::Awake() {
    if (te::Toggle* t = toggle.get()) listen(t->onValueChanged, [this](bool on) { OnTargetToggleValueChanged(on); });
}

void ToggleAnimation::OnDestroy() {
    targetDT.kill();
}

void ToggleAnimation::OnTargetToggleValueChanged(bool on) {
    if (on)
        targetDT.playForward();
    else
        targetDT.playBackwards();
}

}  // namespace tessera
