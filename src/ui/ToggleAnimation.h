#pragma once
// Plays a toggle's animation forwards when it turns on and backwards when it turns off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace te {
class Toggle;
}

namespace tessera {

class ToggleAnimation : public te::Component {
public:
    /// The animation: built paused and kept (not auto-killed), so it can play both ways.
    te::Tween targetDT;
    te::Ref<te::Toggle> toggle;

    void Awake() override;
    void OnDestroy() override;
    void OnTargetToggleValueChanged(bool on);
};

}  // namespace tessera
