#pragma once
#include "engine/ui/Selectable.h"

namespace te {

/// A push button. A click (press and release over it) raises onClick while it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;
    /// A click by code: the same as the player's click (nothing while not interactable). Raise
    /// onClick directly to bypass that check.
    virtual void click();

protected:
    void onPointerClick() override { click(); }
};

}  // namespace te
