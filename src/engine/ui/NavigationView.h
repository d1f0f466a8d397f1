#pragma once
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"

namespace te {

/// A screen or panel that navigation buttons show and hide (the menu, the gameplay HUD). Showing
/// activates its object and fades its alpha in; hiding fades it out and then deactivates the
/// object. The fades run on the real clock; a duration of 0 switches at once. Each step is
/// reported, so that other code can follow the view's animations. A view on its way out takes no
/// clicks.
class NavigationView : public CanvasGroup {
public:
    enum class State { Hidden, Showing, Visible, Hiding };

    float showDuration = 0.0f;  ///< seconds of the fade in
    float hideDuration = 0.0f;  ///< seconds of the fade out

    Event<> onShowStarted;
    Event<> onShowFinished;
    Event<> onHideStarted;
    Event<> onHideFinished;

    /// Shows the view; nothing while it is visible or showing (a hide in progress is turned round).
    void show();
    /// Hides the view; nothing while it is hidden or hiding.
    void hide();
    State state() const { return m_state; }
    /// Visible or on its way there.
    bool isVisible() const { return m_state == State::Visible || m_state == State::Showing; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void finishShow();
    void finishHide();
    State m_state = State::Hidden;
    bool m_stateSet = false;
    bool m_switching = false;
    bool m_savedInteractable = true;
    float m_elapsed = 0;
};

}  // namespace te
