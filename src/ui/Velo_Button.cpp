/*
 * Puts a real-time lock in front of the button's click and passes each accepted click on to the
 * configured actions. Awake subscribes OnClick to the button; ManualInvoke enters through that
 * same event, or calls OnClick directly when there is no button.
 */
#include "ui/Velo_Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace tessera {

void Velo_Button::Awake() {
    button = getComponent<te::Button>();
    if (auto* b = button.get()) listen(b->onClick, [this] { OnClick(); });
}

void Velo_Button::OnClick() {
    const float now = te::Time::realtimeSinceStartup();
    // With waitTime 0.5, a click accepted at 10.0 refuses one at 10.3 and lets one at 10.5
    // through.
    if (now - lastClickTime < waitTime) return;
    if (auto* b = button.get()) b->setInteractable(false);
    // The lock is measured in real time: scaling the delay by the time scale undoes the game clock's scaling.
    invoke("Make_Available", waitTime * te::Time::timeScale(), [this] { Make_Available(); });
    lastClickTime = now;
    for (size_t i = 0; i < clickEvents.size(); ++i) {
        if (clickEvents[i].actionDealy == 0)
            clickEvents[i].OnClick.invoke();
        else
            startRoutine(DelayedClick(i, clickEvents[i].actionDealy));
    }
}

te::Routine Velo_Button::DelayedClick(size_t index, float delay) {
    co_await te::wait(delay);
    // The list may have shrunk during the wait, so the index is checked again.
    if (index < clickEvents.size()) clickEvents[index].OnClick.invoke();
}

void Velo_Button::Make_Available() {
    if (auto* b = button.get()) b->setInteractable(true);
}

void Velo_Button::ManualInvoke() {
    if (auto* b = button.get())
        b->onClick.invoke();
    else
        OnClick();
}

}  // namespace tessera
