/*
 * Turns one back request into clicks on the bound buttons, and tells callers whether the object
 * counts as on screen.
 */
#include "ui/Android_Back_Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NavigationButton.h"

namespace tessera {

void Android_Back_Button::ExecuteBack_Button() {
    te::Button* b = button.get();
    // Only the standard button is tested for interactable; the navigation button below is clicked
    // regardless.
    if (b && b->interactable()) b->click();
    // The same widget bound twice clicks once.
    if (te::NavigationButton* n = navigationButton.get(); n && n != b) n->click();
}

bool Android_Back_Button::isOnScreen() const {
    if (!gameObject().activeInHierarchy()) return false;
    const te::Canvas* c = parentCanvas.get();
    return !c || c->enabled();
}

}  // namespace tessera
