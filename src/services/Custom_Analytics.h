#pragma once
// Wrapper of the product analytics service. Events go to the outbox; when the scene data names a
// collector address, the outbox is uploaded there.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace tessera {

class Custom_Analytics : public te::Component {
public:
    static Custom_Analytics* instance;

    // Scene data.
    std::string collectorAddress;  ///< where batches of events are posted; empty = keep them local
    std::string collectorWriteKey;  ///< this build's write key for the collector (every copy carries it)

    /// Sends the event without parameters.
    static void Log_Event(std::string_view eventName);
    static void Custom_LogEvent(std::string_view name);
    /// Sends "vehicleUnlock" with the integer "vehicleID".
    static void LogVehicleUnlock(int vehicleID);
    /// Sends eventName with the integer "levelID" (the level flow uses it for completions).
    static void LogLevelFailed(std::string_view eventName, int levelID);
    /// Sends "Launch"; runs once, 5 s after the component is created.
    void Analytics_FirstEvent();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tessera
