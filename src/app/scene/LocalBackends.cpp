/*
 * Registers a local implementation behind each of the engine's platform interfaces. Callers ask
 * the interface, and the function stored here finds the object that answers. Scene-bound services
 * come from the scene passed in, while the others are shared by the whole process.
 */
#include "app/scene/LocalBackends.h"

#include "engine/core/Scene.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/CrossPromoUnit.h"
#include "engine/platform/EventUpload.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PlayerGames.h"
#include "engine/platform/RemoteValues.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/platform/local/EventCollector.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/local/GamesService.h"
#include "engine/platform/local/LocalNotifications.h"
#include "engine/platform/local/RemoteConfig.h"

namespace tessera {

// Installing only stores functions and needs no scene, so it can run before one exists.
void LocalBackends::install() {
    // Each is looked up at every call rather than kept: the scene systems belong to their scene, and
    // the remote configuration is replaced for each run.
    te::AnalyticsLog::install([]() -> te::AnalyticsLog& { return te::EventOutbox::shared(); });
    // The explicit reference return type matters in these functions: without it the lambda would
    // deduce a plain value and try to return a copy instead of the scene's own system.
    te::EventUpload::install([](te::Scene& s) -> te::EventUpload& { return s.system<te::EventCollector>(); });
    te::AdService::install([](te::Scene& s) -> te::AdService& { return s.system<te::AdNetwork>(); });
    te::PlayerGames::install([]() -> te::PlayerGames& { return te::GamesService::shared(); });
    te::Notifications::install([]() -> te::Notifications& { return te::LocalNotifications::shared(); });
    te::CrossPromoUnit::install(
        [](te::Scene& s) -> te::CrossPromoUnit& { return s.system<te::CrossPromo>(); });
    te::RemoteValues::install([]() -> te::RemoteValues& { return te::RemoteConfig::shared(); });
}

}  // namespace tessera
