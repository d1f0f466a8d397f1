#pragma once
#include "engine/ui/Selectable.h"

namespace te {

/// An on/off switch. A click flips it; every change of the value, by the player or by code,
/// raises onValueChanged with the new value.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    /// A graphic shown while on (a check mark) and hidden while off; may be null.
    void setGraphic(Graphic* g);
    Graphic* graphic() const { return m_graphic.get(); }

    bool isOn() const { return m_isOn; }
    /// Changes the value; raises onValueChanged when it differs.
    void setIsOn(bool on);
    /// Changes the value without raising anything.
    void setIsOnWithoutNotify(bool on);

    void Awake() override;

protected:
    void onPointerClick() override { setIsOn(!m_isOn); }

private:
    void updateGraphic();
    Ref<Graphic> m_graphic;
    bool m_isOn = true;
};

}  // namespace te
