/*
 * Opens and closes the three shared platform stores as a group, with a failure in one not stopping
 * the others.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/platform/sdl/AppInfo.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/local/GamesService.h"
#include "engine/platform/local/LocalNotifications.h"

namespace te {

std::vector<std::string> PlatformServices::open(const std::string& dataDir, bool headless) {
    // Set before the early return, so headless applies even without a data folder; close() leaves
    // the flag as it is.
    AppInfo::setRecordOnly(headless);
    std::vector<std::string> problems;
    if (dataDir.empty()) return problems;
    std::string error;
    // The stores share one error string, so each message is copied into the list before the next
    // open() can overwrite it.
    if (!EventOutbox::shared().open(dataDir, &error)) problems.push_back(error);
    if (!GamesService::shared().open(dataDir, &error)) problems.push_back(error);
    if (!LocalNotifications::shared().open(dataDir, &error)) problems.push_back(error);
    return problems;
}

std::vector<std::string> PlatformServices::storeFiles() {
    // The names each store's open() uses; a recording's snapshot carries each of these files.
    return {"events.db", "games.db", "notifications.db"};
}

void PlatformServices::close() {
    EventOutbox::shared().close();
    GamesService::shared().close();
    LocalNotifications::shared().close();
}

}  // namespace te
