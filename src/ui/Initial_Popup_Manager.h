#pragma once
// The start-up popup queue: opens the offline-earnings window and then the booster offer, one at a
// time. Each popup clears its own queue flag when it is done and asks the queue to look again.
// The popups sit a floor up: the scene connects them, in that order, to c_OnReCheckPopup.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tessera {

class Initial_Popup_Manager : public te::Component {
public:
    static Initial_Popup_Manager* instance;
    /// Raised by ReCheckPopup: opens the first popup still waiting.
    static te::Event<> c_OnReCheckPopup;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Opens the first popup still waiting: offline earnings, else the booster offer, else nothing.
    void ReCheckPopup();
};

}  // namespace tessera
