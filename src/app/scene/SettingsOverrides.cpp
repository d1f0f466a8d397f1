/*
 * Lays the two settings options over data already read; a bad address returns before anything
 * changes, the version included.
 */
#include "app/scene/SettingsOverrides.h"

#include "engine/platform/HttpClient.h"
#include "settings/SettingsData.h"

namespace tessera {

std::string applySettingsOverrides(const std::string& settingsServer, std::optional<int> settingsVersion,
                                   SettingsData& data) {
    if (!settingsServer.empty()) {
        const std::string& url = settingsServer;
        if (!te::isHttpAddress(url))
            return "--settings-server " + url + ": must be an http:// or https:// address";
        data.dmain = url.ends_with('/') ? url : url + "/";
        data.isServerEnabled = true;
    }
    if (settingsVersion) data.currentVersion = *settingsVersion;
    return {};
}

}  // namespace tessera
