/*
 * Turns game events into entries of the shared analytics log under one service name; the static
 * logging calls never look at the instance. The component does the set-up: Awake publishes itself,
 * passes the scene's collector settings to the uploader if an address is given, and schedules the
 * launch event. OnDestroy withdraws the instance.
 */
#include "services/Custom_Analytics.h"

#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/EventUpload.h"
#include "services/InstallIdentity.h"
#include "services/ServiceNames.h"

namespace tessera {

Custom_Analytics* Custom_Analytics::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Custom_Analytics::instance = nullptr; });
}  // namespace

void Custom_Analytics::Log_Event(std::string_view eventName) {
    te::AnalyticsLog::current().append(kAnalyticsService, eventName);
}

void Custom_Analytics::Custom_LogEvent(std::string_view name) {
    Log_Event(name);
}

void Custom_Analytics::LogVehicleUnlock(int vehicleID) {
    te::AnalyticsLog::current().append(kAnalyticsService, "vehicleUnlock",
                                       {{"vehicleID", int64_t{vehicleID}}});
}

void Custom_Analytics::LogLevelFailed(std::string_view eventName, int levelID) {
    te::AnalyticsLog::current().append(kAnalyticsService, eventName, {{"levelID", int64_t{levelID}}});
}

void Custom_Analytics::Analytics_FirstEvent() {
    Log_Event("Launch");
}

void Custom_Analytics::Awake() {
    instance = this;
    if (!collectorAddress.empty()) {
        te::EventCollectorConfig cfg;
        cfg.url = collectorAddress;
        cfg.writeKey = collectorWriteKey;
        // The install id and first-launch time are fetched only on this branch, so with no
        // collector address this code never asks for them.
        const InstallIdentity who = InstallIdentity::ensure();
        cfg.installId = who.id;
        cfg.firstLaunchMs = who.firstLaunchMs;
        te::EventUpload::of(scene()).configure(cfg);
    }
    invoke("Analytics_FirstEvent", 5.0f, [this] { Analytics_FirstEvent(); });
}

void Custom_Analytics::OnDestroy() {
    // If a second component has already woken and taken over the pointer, destroying the older one
    // must leave it alone.
    if (instance == this) instance = nullptr;
}

}  // namespace tessera
