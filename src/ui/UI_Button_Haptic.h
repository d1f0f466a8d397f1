#pragma once
// Plays a haptic tap when its button is clicked or its toggle changes, from 0.1 s after creation on,
// so that toggles set during start-up stay silent.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Button;
class Toggle;
}  // namespace te

namespace tessera {

enum class HAPTIC_TYPE { LIGHT = 0, MEDIUM = 1, HEAVY = 2, ERROR = 3, SUCCESS = 4 };

class UI_Button_Haptic : public te::Component {
public:
    HAPTIC_TYPE type = HAPTIC_TYPE::LIGHT;
    te::Ref<te::Button> button;
    te::Ref<te::Toggle> toggle;
    bool isInit = false;
    bool isEnabled = true;

    void Awake() override;
    void OnClick();
};

}  // namespace tessera
