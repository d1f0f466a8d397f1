#pragma once
// Puts the settings components into the scene with the values settings.json gave them.
#include <string>

namespace te {
class GameObject;
}

namespace tessera {

class SettingsData;

class SettingsWiring {
public:
    /// Adds XML_CONSTANTS, Game_Manager and Stats, in that start-up order, to an inactive holder and
    /// gives them their scene values; they wake when the caller activates the holder. `dataDir` holds
    /// the cached settings file, `appDataPath` is the base of the export path. Returns false (and
    /// logs) when the holder is active, since components would wake before their values are set.
    static bool addComponents(const SettingsData& data, te::GameObject& holder, const std::string& dataDir,
                              const std::string& appDataPath);
};

}  // namespace tessera
