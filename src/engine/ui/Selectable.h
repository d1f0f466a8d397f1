#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace te {

/// Base of the widgets that take presses (buttons, toggles, the touch detector). The UI system
/// sends a press to the topmost raycast target under the pointer and from there to the first
/// selectable on it or above it; the release goes to the same selectable, and a release over it
/// is a click.
class Selectable : public Component {
public:
    /// Tinted for the pressed and disabled looks; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> onPointerDown;
    Event<> onPointerUp;

    /// Real-clock seconds after it appears (not when the scene starts with it) during which presses on
    /// it do nothing: a tap meant for what was there before must not land on a window just opened.
    float appearGuard = 0.3f;

    bool interactable() const { return m_interactable; }
    /// Real-clock time it last appeared (became active and enabled).
    float shownAt() const { return m_shownAt; }
    /// Whether a press starting now may go to it (its appear guard is over).
    bool acceptsPressNow() const;
    void setInteractable(bool on);
    bool isPressed() const { return m_pressed; }

    /// Entry points of the UI system (also handy for tests and the bot).
    void pointerDown();
    void pointerUp();
    void pointerClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// What a click does.
    virtual void onPointerClick() {}
    void updateTint();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    float m_shownAt = 0;
    bool m_appeared = false;
};

}  // namespace te
