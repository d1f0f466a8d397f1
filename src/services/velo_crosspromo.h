#pragma once
// Put on a window: shows or hides the cross-promotion rectangle as the window opens and closes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace te {
class NavigationView;
}

namespace tessera {

class Velo_Events;

class velo_crosspromo : public te::Component {
public:
    enum class _TARGETACTION { SHOW = 0, HIDE = 1, ONLYHIDE = 2 };

    _TARGETACTION TARGETACTION = _TARGETACTION::SHOW;
    te::Ref<Velo_Events> veloevent;
    te::Ref<te::NavigationView> uiElement;
    bool useVeloEvent = true;
    te::ActionList c_OnEnable;   ///< bound by the scene to the cross-promotion's show
    te::ActionList c_OnDisable;  ///< bound by the scene to the cross-promotion's hide

    void CustomEnable() { c_OnEnable(); }
    void CustomDisable() { c_OnDisable(); }

    void Awake() override;
    void OnDisable() override;
};

}  // namespace tessera
