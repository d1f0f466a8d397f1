/*
 * Runs a view through hidden, showing, visible and hiding. show() and hide() start a step,
 * Update() advances the fade, and finishShow() or finishHide() ends it. Activating the object can
 * call back into OnEnable() and OnDisable(), so m_switching marks the view's own changes.
 */
#include "engine/ui/NavigationView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace te {

void NavigationView::Awake() {
    // A state already chosen by show() or hide() must survive a later Awake.
    if (!m_stateSet) m_state = State::Visible;
    m_stateSet = true;
}

void NavigationView::OnEnable() {
    // Activated by other code than show(): it is simply visible.
    if (!m_switching && m_state == State::Hidden) {
        m_state = State::Visible;
        alpha = 1.0f;
    }
}

void NavigationView::OnDisable() {
    if (m_switching) return;
    // A fade out cut short from outside must still give back the setting that hide() took away.
    if (m_state == State::Hiding) interactable = m_savedInteractable;
    m_state = State::Hidden;
}

void NavigationView::show() {
    if (m_state == State::Visible || m_state == State::Showing) return;
    const bool wasHiding = m_state == State::Hiding;
    if (wasHiding) interactable = m_savedInteractable;
    m_stateSet = true;
    m_state = State::Showing;
    // Turning a hide round continues from the present alpha: at 0.4 with a 0.5 second fade, 0.2
    // seconds count as done.
    m_elapsed = wasHiding ? showDuration * alpha : 0.0f;
    if (!wasHiding) alpha = showDuration > 0 ? 0.0f : 1.0f;
    m_switching = true;
    gameObject().setActive(true);
    m_switching = false;
    onShowStarted.invoke();
    // Update() cannot be relied on under an inactive parent, so the step ends here.
    if (showDuration <= 0 || !gameObject().activeInHierarchy()) finishShow();
}

void NavigationView::hide() {
    if (m_state == State::Hidden || m_state == State::Hiding) return;
    m_stateSet = true;
    m_state = State::Hiding;
    // Saved before clicks are blocked; show(), finishHide() and OnDisable() restore it.
    m_savedInteractable = interactable;
    interactable = false;
    m_elapsed = hideDuration * (1.0f - alpha);
    onHideStarted.invoke();
    if (hideDuration <= 0 || !gameObject().activeInHierarchy()) finishHide();
}

void NavigationView::finishShow() {
    m_state = State::Visible;
    alpha = 1.0f;
    onShowFinished.invoke();
}

void NavigationView::finishHide() {
    m_state = State::Hidden;
    interactable = m_savedInteractable;
    m_switching = true;
    gameObject().setActive(false);
    m_switching = false;
    // Reset after deactivation, so the full alpha does not flash on screen.
    alpha = 1.0f;
    onHideFinished.invoke();
}

void NavigationView::Update() {
    if (m_state != State::Showing && m_state != State::Hiding) return;
    m_elapsed += Time::unscaledDeltaTime();
    if (m_state == State::Showing) {
        alpha = std::min(1.0f, m_elapsed / showDuration);
        if (m_elapsed >= showDuration) finishShow();
    } else {
        alpha = std::max(0.0f, 1.0f - m_elapsed / hideDuration);
        if (m_elapsed >= hideDuration) finishHide();
    }
}

}  // namespace te
