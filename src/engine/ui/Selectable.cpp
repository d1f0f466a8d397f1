#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"

namespace te {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    updateTint();
}

void Selectable::OnEnable() {
    m_shownAt = Time::realtimeSinceStartup();
    // What the scene starts with is there before any touch: only what appears later waits.
    m_appeared = Time::frameCount() > 0;
}

bool Selectable::acceptsPressNow() const {
    return !m_appeared || Time::realtimeSinceStartup() - m_shownAt >= appearGuard;
}

void Selectable::OnDisable() {
    // A widget disabled while held must not come back looking pressed.
    m_pressed = false;
    updateTint();
}

void Selectable::setInteractable(bool on) {
    m_interactable = on;
    updateTint();
}

void Selectable::pointerDown() {
    m_pressed = true;
    updateTint();
    onPointerDown.invoke();
}

void Selectable::pointerUp() {
    m_pressed = false;
    updateTint();
    onPointerUp.invoke();
}

void Selectable::pointerClick() {
    // Press and release events are raised even when not interactable; only the click is held back.
    if (m_interactable) onPointerClick();
}

void Selectable::updateTint() {
    // The graphic may have been added after this component.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    // The disabled look wins over the pressed one.
    if (Graphic* g = targetGraphic.get())
        g->tint = !m_interactable ? disabledTint : m_pressed ? pressedTint : normalTint;
}

}  // namespace te
