#pragma once
// Makes a button answer the device's back key: the manager executes it when it is the one back
// button on screen. Either button may be absent.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Button;
class NavigationButton;
class Canvas;
}  // namespace te

namespace tessera {

class Android_Back_Button : public te::Component {
public:
    te::Ref<te::Button> button;                      ///< the standard button on the same object
    te::Ref<te::NavigationButton> navigationButton;  ///< the navigation button on the same object
    te::Ref<te::Canvas> parentCanvas;                ///< the nearest canvas above it (scene data)

    /// Raises the standard button's click when it is clickable, then clicks the navigation button.
    void ExecuteBack_Button();
    /// Its object is active and its canvas (when it has one) enabled.
    bool isOnScreen() const;
};

}  // namespace tessera
