#pragma once
// Stands for a social network's SDK: the game calls it at the same points as the other wrappers,
// and every call returns at once without effect.
#include <string_view>

#include "engine/core/Component.h"

namespace tessera {

class Custom_SocialSDK : public te::Component {
public:
    static Custom_SocialSDK* instance;

    static void Log_Event(std::string_view /*eventName*/) {}
    static void LogVehicleUnlock(std::string_view /*vehicleID*/) {}
    static void LogLevelFailed(std::string_view /*eventName*/, std::string_view /*levelID*/) {}
    static void LogLevelComplete() {}
    static void LogUpgrade() {}
    static void LogPlayTime() {}
    static void SetUserPropeties() {}

    void Awake() override { instance = this; }
    void OnDestroy() override;
};

}  // namespace tessera
