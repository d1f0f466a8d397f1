/*
 * Appends attribution events to the shared log, each with a single text parameter, through static
 * calls that do not need a component. The component itself copies the scene's app id and key into
 * static fields in Start, with the spaces taken out.
 */
#include "services/Custom_Attribution.h"

#include <algorithm>

#include "engine/core/StaticRegistry.h"
#include "engine/platform/AnalyticsLog.h"
#include "services/ServiceNames.h"

namespace tessera {

Custom_Attribution* Custom_Attribution::instance = nullptr;
std::string Custom_Attribution::activeAppId;
std::string Custom_Attribution::activeDevKey;

namespace {
te::StaticReset s_reset([] {
    Custom_Attribution::instance = nullptr;
    Custom_Attribution::activeAppId.clear();
    Custom_Attribution::activeDevKey.clear();
});

// Works on its own copy, so the scene's string keeps its spaces. Only the space character is
// removed, anywhere in the text: "12 34 " becomes "1234", while a tab would stay.
std::string withoutBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}
}  // namespace

void Custom_Attribution::Log_Event(std::string_view eventName, std::string_view /*eventValue*/) {
    te::AnalyticsLog::current().append(kAttributionService, eventName, {{"key", std::string()}});
}

void Custom_Attribution::AF_LevelComplete(std::string_view eventName, int levelID) {
    // The number is sent as text so that both overloads log alike: 7 here and "7" below each give
    // "7".
    te::AnalyticsLog::current().append(kAttributionService, eventName,
                                       {{"af_level", std::to_string(levelID)}});
}

void Custom_Attribution::AF_LevelComplete(std::string_view eventName, std::string_view levelID) {
    te::AnalyticsLog::current().append(kAttributionService, eventName, {{"af_level", std::string(levelID)}});
}

void Custom_Attribution::Awake() {
    instance = this;
}

void Custom_Attribution::Start() {
    activeAppId = withoutBlanks(ANDROID_APP_ID);
    activeDevKey = withoutBlanks(DEV_KEY);
}

void Custom_Attribution::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace tessera
