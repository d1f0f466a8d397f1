#pragma once
#include <string>

#include "app/cli/AppOptions.h"

namespace tessera {

class SettingsData;

/// Applies --settings-server (sets dmain and switches the download on) and --settings-version to the
/// scene data of the tuning record. Returns what is wrong with an option, or empty.
std::string applySettingsOptions(const AppOptions& options, SettingsData& data);

/// The scene data of the settings components: assets/data/settings.json of the assets folder, with
/// the command-line options applied. The error names the file, the key and what is wrong.
std::string loadSettingsData(const AppOptions& options, SettingsData& data);

}  // namespace tessera
