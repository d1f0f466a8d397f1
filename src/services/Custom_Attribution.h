#pragma once
// Wrapper of the attribution analytics service: every event carries exactly one parameter, either
// "key" = empty text or, for levels, "af_level" = the level number.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace tessera {

class Custom_Attribution : public te::Component {
public:
    static Custom_Attribution* instance;

    // Scene data.
    std::string DEV_KEY;
    std::string ANDROID_APP_ID;
    std::string iOS_APP_ID;

    /// Set when the component starts: the identifiers the service was initialised with (no blanks).
    static std::string activeAppId;
    static std::string activeDevKey;

    /// Sends eventName with "key" = empty text; eventValue is dropped, as the service's wrapper does.
    static void Log_Event(std::string_view eventName, std::string_view eventValue = {});
    /// Sends eventName with "af_level" = levelID in decimal.
    static void AF_LevelComplete(std::string_view eventName, int levelID);
    /// Same, with the level number already in decimal text (as the level flow passes it).
    static void AF_LevelComplete(std::string_view eventName, std::string_view levelID);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace tessera
