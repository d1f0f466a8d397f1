/*
 * Opens and closes three process-wide stores as one set, and gives the recording code their file
 * names and schemas. The class holds no state: what open() sets up lasts until close(). A store
 * that fails does not stop the next; its message joins the returned list.
 */
#include "app/run/PlatformServices.h"

#include "engine/platform/AppInfo.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/local/GamesService.h"
#include "engine/platform/local/LocalNotifications.h"

namespace tessera {

std::vector<std::string> PlatformServices::open(const std::string& dataDir, bool headless) {
    te::AppInfo::setRecordOnly(headless);
    std::vector<std::string> problems;
    if (dataDir.empty()) return problems;
    // Taken by reference, the strings are read after the store's open() has filled them, whatever
    // order the arguments are evaluated in.
    auto opened = [&problems](bool ok, const std::string& error, const std::string& notice) {
        if (!notice.empty()) problems.push_back(notice);
        if (!ok) problems.push_back(error);
    };
    std::string error, notice;
    opened(te::EventOutbox::shared().open(dataDir, &error, &notice), error, notice);
    // Otherwise the first store's notice could be listed again for the second.
    notice.clear();
    opened(te::GamesService::shared().open(dataDir, &error, &notice), error, notice);
    notice.clear();
    opened(te::LocalNotifications::shared().open(dataDir, &error, &notice), error, notice);
    return problems;
}

std::vector<std::string> PlatformServices::storeFiles() {
    // The names each store's open() uses; a recording's snapshot carries each of these files.
    return {"events.db", "games.db", "notifications.db"};
}

// Each name in storeFiles() needs a branch here.
std::string PlatformServices::storeSchema(const std::string& file) {
    if (file == "events.db") return te::EventOutbox::schemaSql();
    if (file == "games.db") return te::GamesService::schemaSql();
    if (file == "notifications.db") return te::LocalNotifications::schemaSql();
    return {};
}

void PlatformServices::close() {
    te::EventOutbox::shared().close();
    te::GamesService::shared().close();
    te::LocalNotifications::shared().close();
}

}  // namespace tessera
