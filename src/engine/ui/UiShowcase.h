#pragma once
// A sample HUD for test scenes and screenshots, so that a scene without the game's screens still
// shows the widgets: a coin label with the inline coin icon, level labels and a progress bar
// whose fill runs from 0 to 1 every few seconds (on the game clock). Include only this header:
// it needs none of the widget headers.

namespace te {

class Scene;
class GameObject;

class UiShowcase {
public:
    /// Builds the HUD on a canvas of its own; returns the canvas object.
    static GameObject& build(Scene& scene);
};

}  // namespace te
