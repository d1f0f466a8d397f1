#pragma once
#include <string>

#include "app/run/AppOptions.h"

namespace tessera {

class SettingsData;

/// The scene data of the settings components: assets/data/settings.json of the assets folder, with
/// the command-line options applied. The error names the file, the key and what is wrong.
std::string loadSettingsData(const AppOptions& options, SettingsData& data);

}  // namespace tessera
