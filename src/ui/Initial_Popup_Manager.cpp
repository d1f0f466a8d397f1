/*
 * Announces that the popup queue should be looked at, once from Start and again at each
 * ReCheckPopup call. The listeners decide which popup opens, and must be connected before Start to
 * catch the first call.
 */
#include "ui/Initial_Popup_Manager.h"

#include "engine/core/StaticRegistry.h"

namespace tessera {

Initial_Popup_Manager* Initial_Popup_Manager::instance = nullptr;
te::Event<> Initial_Popup_Manager::c_OnReCheckPopup;

namespace {
te::StaticReset s_reset([] {
    Initial_Popup_Manager::instance = nullptr;
    Initial_Popup_Manager::c_OnReCheckPopup.clear();
});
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
    c_OnReCheckPopup.invoke();
}

}  // namespace tessera
