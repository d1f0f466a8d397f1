/*
 * Attaches back-key components to buttons and later gathers them into one manager. The manager's
 * list is a snapshot taken when it is built, so each addBackButton call has to come first.
 */
#include "app/scene/BackButtons.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NavigationButton.h"
#include "ui/Android_Back_Button.h"
#include "ui/Android_Back_Button_Manager.h"

namespace tessera {

namespace {
// Starts at the object itself, so a canvas on the button's own object wins; null when no ancestor
// has one.
te::Canvas* nearestCanvas(te::GameObject& go) {
    for (te::Transform* t = &go.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<te::Canvas>()) return c;
    return nullptr;
}
}  // namespace

Android_Back_Button& addBackButton(te::Button& button) {
    te::GameObject& go = button.gameObject();
    auto& back = go.addComponent<Android_Back_Button>();
    // Only one of the two fields is set, depending on the button's real type.
    if (auto* nav = dynamic_cast<te::NavigationButton*>(&button))
        back.navigationButton = nav;
    else
        back.button = &button;
    back.parentCanvas = nearestCanvas(go);
    return back;
}

Android_Back_Button_Manager& buildBackButtonManager(te::Scene& scene) {
    auto& go = scene.createObject("Android_Back_Button_Manager");
    auto& manager = go.addComponent<Android_Back_Button_Manager>();
    std::vector<Android_Back_Button*> all;
    // `true` takes in inactive objects, so buttons in closed windows are found too.
    for (te::GameObject* root : scene.roots()) root->getComponentsInChildren<Android_Back_Button>(all, true);
    for (Android_Back_Button* b : all) manager.backButtons.emplace_back(b);
    return manager;
}

}  // namespace tessera
