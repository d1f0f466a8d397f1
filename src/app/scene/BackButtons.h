#pragma once
// The device's back key in the scene: back buttons on the close buttons of windows, and the
// manager that knows them all.
namespace te {
class Scene;
class Button;
}  // namespace te

namespace tessera {

class Android_Back_Button;
class Android_Back_Button_Manager;

/// Makes `button` a back button (on its own object, with the nearest canvas above it).
Android_Back_Button& addBackButton(te::Button& button);
/// Creates the manager with every back button of the scene; call once the scene is built.
Android_Back_Button_Manager& buildBackButtonManager(te::Scene& scene);

}  // namespace tessera
