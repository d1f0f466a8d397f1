#pragma once
// The hook for local notifications: a registration call after the third level played. The
// notifications themselves are scheduled by the retention gifts.
#include "engine/core/Component.h"

namespace tessera {

class Custom_PushNotification : public te::Component {
public:
    static Custom_PushNotification* instance;
    /// Game-clock time when the component was created.
    float LEVEL_LOAD_TIME = 0;

    void RegisterForNotif();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tessera
