/*
 * Forwards static dialog calls to the dialog layer of the current scene's UI system, looked up
 * afresh on each call, so no dialog state is held here. Calls that change something go through
 * layer(), while queries use existingLayer(). Both give null without a scene, and the callers then
 * do nothing or answer false or null.
 */
#include "engine/ui/NativeDialogs.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace te {

namespace {
// Asks for the system with system() rather than findSystem(), so the result is null only when
// there is no scene.
DialogLayer* layer() {
    Scene* s = Scene::current();
    return s ? &s->system<UiSystem>().dialogs() : nullptr;
}
// Queries do not create the layer.
const DialogLayer* existingLayer() {
    Scene* s = Scene::current();
    UiSystem* ui = s ? s->findSystem<UiSystem>() : nullptr;
    return ui ? &ui->dialogs() : nullptr;
}
}  // namespace

void NativeDialogs::showBusyIndicator(const std::string& title, const std::string& message) {
    if (auto* l = layer()) l->showBusy(title, message);
}
void NativeDialogs::hideBusyIndicator() {
    if (auto* l = layer()) l->hideBusy();
}
bool NativeDialogs::isBusyIndicatorShown() {
    const DialogLayer* l = existingLayer();
    return l && l->busyShown();
}
void NativeDialogs::showAlert(std::string title, std::string message, std::vector<AlertButton> buttons,
                              std::function<void()> onDismiss) {
    if (auto* l = layer())
        l->showAlert({std::move(title), std::move(message), std::move(buttons), std::move(onDismiss)});
}
bool NativeDialogs::isAlertShown() {
    const DialogLayer* l = existingLayer();
    return l && l->alertShown();
}
const DialogLayer::Alert* NativeDialogs::currentAlert() {
    const DialogLayer* l = existingLayer();
    return l ? l->alert() : nullptr;
}
bool NativeDialogs::pressAlertButton(size_t index) {
    auto* l = layer();
    return l && l->pressButton(index);
}
bool NativeDialogs::backKeyTakenThisFrame() {
    const DialogLayer* l = existingLayer();
    // Comparing frame numbers makes the answer lapse by itself in the next frame, with no flag to
    // reset.
    return l && l->backKeyFrame() == Time::frameCount();
}

bool NativeDialogs::dismissAlert() {
    auto* l = layer();
    return l && l->dismiss();
}

}  // namespace te
