#pragma once
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/NavigationView.h"

namespace te {

/// A button that switches screens: a click (by the player or by code) hides its hide views, shows
/// its show views, then raises onClick. Clicks by code also work while the button's own object is
/// hidden, so an invisible trigger can switch screens.
class NavigationButton : public Button {
public:
    std::vector<Ref<NavigationView>> showViews;
    std::vector<Ref<NavigationView>> hideViews;

    void click() override;
};

}  // namespace te
