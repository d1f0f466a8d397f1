/*
 * Recomputes the whole look from the toggle on every LateUpdate, so it needs no change event; a
 * part that is not set is skipped.
 */
#include "ui/SettingsSwitch.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace tessera {

bool SettingsSwitch::featureOn() const {
    const te::Toggle* t = toggle.get();
    // With toggleOnMeansOff set, a toggle that is on gives true != true, so the feature is off. No
    // toggle also reads as off.
    return t && (t->isOn() != toggleOnMeansOff);
}

void SettingsSwitch::LateUpdate() {
    const bool on = featureOn();
    if (te::Image* i = track.get()) i->color = on ? onColor : offColor;
    if (te::RectTransform* k = knob.get()) k->setAnchoredPosition({on ? knobTravel : -knobTravel, 0});
    if (te::Text* l = label.get()) {
        const std::string& want = on ? onText : offText;
        if (l->text() != want) l->setText(want);
        // The label sits on the side the knob has left.
        if (auto* rt = l->getComponent<te::RectTransform>())
            rt->setAnchoredPosition({on ? -16.0f : 16.0f, 0});
    }
}

}  // namespace tessera
