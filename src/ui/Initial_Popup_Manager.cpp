/*
 * Start asks for the first popup, and each check reads two static queue flags and hands control to
 * at most one popup manager.
 */
#include "ui/Initial_Popup_Manager.h"

#include "economy/Booster_Manager.h"
#include "economy/Offline_Manager.h"
#include "engine/core/StaticRegistry.h"

Initial_Popup_Manager* Initial_Popup_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Initial_Popup_Manager::instance = nullptr; });
}

void Initial_Popup_Manager::Awake() {
    instance = this;
}

void Initial_Popup_Manager::Start() {
    ReCheckPopup();
}

void Initial_Popup_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Initial_Popup_Manager::ReCheckPopup() {
    if (Offline_Manager::isInQueue) {
        // A set offline flag holds the booster back even when no offline instance exists to open.
        if (Offline_Manager::instance) Offline_Manager::instance->CustomStart();
    } else if (Booster_Manager::isInQueue) {
        if (Booster_Manager::instance) Booster_Manager::instance->CustomStart();
    }
}
