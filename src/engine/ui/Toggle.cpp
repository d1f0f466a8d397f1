/*
 * Keeps the toggle's value and its optional graphic in step, from waking onward.
 */
#include "engine/ui/Toggle.h"

namespace te {

void Toggle::Awake() {
    Selectable::Awake();
    updateGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == m_isOn) return;
    // Value and graphic change before the event, so listeners already read the new state.
    m_isOn = on;
    updateGraphic();
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    updateGraphic();
}

void Toggle::setGraphic(Graphic* g) {
    m_graphic = g;
    updateGraphic();
}

void Toggle::updateGraphic() {
    if (Graphic* g = m_graphic.get()) g->setEnabled(m_isOn);
}

}  // namespace te
