#pragma once
// The device's back key (Escape in the window): on its release, the one back button on screen is
// executed. With none, or with two or more (which one would the player mean?), nothing happens.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace tessera {

class Android_Back_Button;

class Android_Back_Button_Manager : public te::Component {
public:
    static Android_Back_Button_Manager* instance;

    std::vector<te::Ref<Android_Back_Button>> backButtons;  ///< every back button of the scene
    std::vector<Android_Back_Button*> activeList;           ///< scratch: the ones on screen

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    /// What one release of the back key does (Update calls it; tests too).
    void OnBackKey();

private:
    // A native alert takes the back key for itself (it closes); the game must not see it as well.
    bool m_alertWasShown = false;
};

}  // namespace tessera
