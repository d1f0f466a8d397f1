#pragma once
// The scene's values for the settings components, from assets/data/settings.json: the tuning
// record the scene starts with, the settings server and version, the game mode and test switches,
// and the check keys of the tamper-checked store. Every key is optional (a missing one keeps the
// component's default); an unknown key, a value of the wrong kind or one outside its bounds (the
// tuning record's own table for VARIABLE) is an error naming the file, the key and the value.
#include <array>
#include <string>
#include <string_view>

#include "engine/data/DataResult.h"
#include "settings/CONSTATNS.h"
#include "settings/Game_Manager.h"
#include "settings/Stats.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

class SettingsData {
public:
    XML_CONSTANTS::DISABLE_MODE _DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE::NONE;
    int currentVersion = 1;
    std::string projectname = "gorvixDemo";
    std::string dmain;
    bool isServerEnabled = false;
    CONSTATNS VARIABLE;
    Game_Manager::_GAMEMODE mode_game = Game_Manager::_GAMEMODE::SINGLE_PLAYER;
    bool isBannerRequestEnabled = true;
    bool TESTMODE = false;
    std::array<std::string, 5> checkKeys = Stats::kDefaultCheckKeys;

    /// Reads the file; the error names the file, the key, the value and what is expected.
    static te::DataResult<SettingsData> load(const std::string& path);
    /// Reads JSON text; `source` names it in errors.
    static te::DataResult<SettingsData> parse(std::string_view text, std::string_view source);

    /// Gives the components their scene values (before their objects are activated).
    void applyTo(XML_CONSTANTS& x) const;
    void applyTo(Game_Manager& g) const;
    void applyTo(Stats& s) const;
};

}  // namespace tessera
