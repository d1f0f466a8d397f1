#pragma once
// Click guard for buttons: a lock time between accepted clicks, measured on the real clock, and a
// list of click actions, each raised at once or after its own delay.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace te {
class Button;
}

namespace tessera {

class Velo_Button : public te::Component {
public:
    struct CLICK_EVENT {
        te::ActionList OnClick;
        float actionDealy = 0;  ///< seconds of game clock; 0 raises at once
    };

    te::Ref<te::Button> button;  ///< the button on the same object; may be absent
    float waitTime = 0;          ///< seconds of real time between two accepted clicks
    std::vector<CLICK_EVENT> clickEvents;
    float lastClickTime = 0;  ///< real-clock time of the last accepted click

    void Awake() override;
    /// The guarded click: attached to the button's click.
    void OnClick();
    /// Makes the button clickable again.
    void Make_Available();
    /// Raises the button's own click, which goes through the same guard.
    void ManualInvoke();

private:
    te::Routine DelayedClick(size_t index, float delay);
};

}  // namespace tessera
