/*
 * Hides views before showing others, so a view in both lists ends up showing; null references are
 * skipped.
 */
#include "engine/ui/NavigationButton.h"

namespace te {

void NavigationButton::click() {
    if (!interactable()) return;
    for (auto& v : hideViews)
        if (NavigationView* view = v.get()) view->hide();
    for (auto& v : showViews)
        if (NavigationView* view = v.get()) view->show();
    onClick.invoke();
}

}  // namespace te
