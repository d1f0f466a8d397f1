/*
 * Connects a window's open and close events to the show and hide lists, with TARGETACTION choosing
 * which event runs which list. Awake subscribes to whichever event sources the object carries,
 * possibly both.
 */
#include "services/velo_crosspromo.h"

#include "engine/ui/NavigationView.h"
#include "ui/Velo_Events.h"

namespace tessera {

void velo_crosspromo::Awake() {
    veloevent = getComponent<Velo_Events>();
    uiElement = getComponent<te::NavigationView>();
    if (!useVeloEvent) return;
    // The handlers hold a Ref instead of a bare pointer, so an event raised after this component
    // is gone finds null and does nothing.
    te::Ref<velo_crosspromo> self(this);
    auto enable = [self] {
        if (auto* s = self.get()) s->CustomEnable();
    };
    auto disable = [self] {
        if (auto* s = self.get()) s->CustomDisable();
    };
    if (auto* v = veloevent.get()) {
        switch (TARGETACTION) {
            case _TARGETACTION::SHOW:
                v->c_OnEnable += enable;
                v->c_OnDirectDisable += disable;
                break;
            case _TARGETACTION::HIDE:
                v->c_OnEnable += disable;
                v->c_OnDirectDisable += enable;
                break;
            case _TARGETACTION::ONLYHIDE:
                v->c_OnEnable += disable;
                break;
        }
    }
    if (auto* view = uiElement.get()) {
        switch (TARGETACTION) {
            case _TARGETACTION::SHOW:
                view->onShowStarted += enable;
                view->onHideStarted += disable;
                break;
            case _TARGETACTION::HIDE:
                view->onShowStarted += disable;
                view->onHideStarted += enable;
                break;
            case _TARGETACTION::ONLYHIDE:
                break;
        }
    }
}

void velo_crosspromo::OnDisable() {
    // Without Velo_Events in use, its c_OnDirectDisable cannot trigger the hide, so disabling the
    // component does.
    if (!veloevent || !useVeloEvent) CustomDisable();
}

}  // namespace tessera
