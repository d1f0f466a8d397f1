#pragma once
// The look of an on/off switch of the settings window: a pill that is green with the knob on the
// right while its feature is on, grey with the knob on the left while it is off. The music and
// haptic toggles are on while their feature is OFF, so those switches read the toggle inverted.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace te {
class Toggle;
class Image;
class Text;
class RectTransform;
}  // namespace te

namespace tessera {

class SettingsSwitch : public te::Component {
public:
    te::Ref<te::Toggle> toggle;
    te::Ref<te::Image> track;
    te::Ref<te::RectTransform> knob;
    te::Ref<te::Text> label;
    bool toggleOnMeansOff = false;
    te::Color onColor, offColor;
    std::string onText = "ON", offText = "OFF";
    float knobTravel = 30;  ///< reference units from the centre to either side

    /// The feature this switch stands for is on.
    bool featureOn() const;
    void LateUpdate() override;
};

}  // namespace tessera
