/*
 * Watches for the back key's release and passes it to a lone visible button. Update reads the
 * alert flag that LateUpdate stored the frame before.
 */
#include "ui/Android_Back_Button_Manager.h"

#include "engine/core/StaticRegistry.h"
#include "engine/input/InputState.h"
#include "engine/ui/NativeDialogs.h"
#include "ui/Android_Back_Button.h"

namespace tessera {

Android_Back_Button_Manager* Android_Back_Button_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Android_Back_Button_Manager::instance = nullptr; });
}  // namespace

void Android_Back_Button_Manager::Awake() {
    instance = this;
}

void Android_Back_Button_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Android_Back_Button_Manager::Update() {
    // Because the flag is one frame old, a release that closes an alert is still ignored when the
    // alert has already gone by now.
    if (te::Input::keyUp(te::Key::Escape) && !m_alertWasShown) OnBackKey();
}

void Android_Back_Button_Manager::LateUpdate() {
    m_alertWasShown = te::NativeDialogs::isAlertShown();
}

void Android_Back_Button_Manager::OnBackKey() {
    activeList.clear();
    for (const auto& ref : backButtons)
        if (Android_Back_Button* b = ref.get(); b && b->isOnScreen()) activeList.push_back(b);
    if (activeList.size() == 1) activeList.front()->ExecuteBack_Button();
}

}  // namespace tessera
