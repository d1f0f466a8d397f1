/*
 * Awake looks up a button and a toggle with getComponent and subscribes to whichever exists; both
 * lead to OnClick, which picks the CustomHaptic call for the chosen type.
 */
#include "ui/UI_Button_Haptic.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/CustomHaptic.h"

namespace tessera {

void UI_Button_Haptic::Awake() {
    // Overwrites any value set earlier, so the tap can be switched off only after Awake.
    isEnabled = true;
    button = getComponent<te::Button>();
    toggle = getComponent<te::Toggle>();
    if (auto* b = button.get()) listen(b->onClick, [this] { OnClick(); });
    if (auto* t = toggle.get()) listen(t->onValueChanged, [this](bool) { OnClick(); });
    invoke("Init", 0.1f, [this] { isInit = true; });
}

void UI_Button_Haptic::OnClick() {
    // Until the timer sets isInit, or with no CustomHaptic present, a click is dropped, not played
    // later.
    if (!isEnabled || !isInit || !CustomHaptic::instance) return;
    CustomHaptic& h = *CustomHaptic::instance;
    switch (type) {
        case HAPTIC_TYPE::LIGHT:
            h.Trigger_Light();
            break;
        case HAPTIC_TYPE::MEDIUM:
            h.Trigger_Medium();
            break;
        case HAPTIC_TYPE::HEAVY:
            h.Trigger_Heavy();
            break;
        case HAPTIC_TYPE::ERROR:
            h.Trigger_Error();
            break;
        case HAPTIC_TYPE::SUCCESS:
            h.Trigger_Success();
            break;
    }
}

}  // namespace tessera
