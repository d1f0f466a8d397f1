/*
 * Fills three settings components on one inactive holder from the data that was read. An active
 * holder is refused before anything is added, so a false return leaves it as it was.
 */
#include "app/scene/SettingsWiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "settings/Game_Manager.h"
#include "settings/SettingsData.h"
#include "settings/Stats.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

bool SettingsWiring::addComponents(const SettingsData& data, te::GameObject& holder,
                                   const std::string& dataDir, const std::string& appDataPath) {
    if (holder.activeInHierarchy()) {
        te::Log::error("SettingsWiring: {} is active; add the settings components to an inactive holder",
                       holder.name());
        return false;
    }
    auto& x = holder.addComponent<XML_CONSTANTS>();
    data.applyTo(x);
    // The two paths come from the caller, and are set after applyTo so that nothing it writes can
    // replace them.
    x.persistentDataPath = dataDir;
    x.appDataPath = appDataPath;
    data.applyTo(holder.addComponent<Game_Manager>());
    data.applyTo(holder.addComponent<Stats>());
    return true;
}

}  // namespace tessera
