#pragma once
// The game's haptic vocabulary, gated by the player's haptics setting ("isHaptic").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Toggle;
class GameObject;
}  // namespace te

namespace tessera {

class CustomHaptic : public te::Component {
public:
    static CustomHaptic* instance;
    static bool isHaptic;

    te::Ref<te::Toggle> hapticToggle;  ///< on while haptics are OFF
    te::Ref<te::GameObject> OffLine;   ///< shown while haptics are off; may be absent

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Trigger_Light();
    void Trigger_Medium();
    void Trigger_Heavy();
    void Trigger_Error();
    void Trigger_Success();
    void Trigger_SelectionChange();
    /// Bound to the haptic toggle: reads it back, saves, shows or hides OffLine.
    void HapticButton_Click();
};

}  // namespace tessera
