#pragma once
// Plays a click sound when its button is clicked or its toggle changes, from 0.1 s after creation on,
// and only while effects are on.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class AudioClip;
class Button;
class Toggle;
}  // namespace te

namespace tessera {

class UI_Button_Sound : public te::Component {
public:
    std::shared_ptr<te::AudioClip> clip;
    float volume = 1;
    te::Ref<te::Button> button;
    te::Ref<te::Toggle> toggle;
    bool isInit = false;
    bool isEnabled = true;

    void Awake() override;
    void OnClick();
};

}  // namespace tessera
