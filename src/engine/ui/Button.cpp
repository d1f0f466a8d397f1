/*
 * Turns a click into onClick, dropping it while the button is not interactable.
 */
#include "engine/ui/Button.h"

namespace te {

void Button::click() {
    if (!interactable()) return;
    onClick.invoke();
}

}  // namespace te
