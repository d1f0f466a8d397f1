#pragma once
#include <optional>
#include <string>

namespace tessera {

class SettingsData;

/// Applies a settings server address (sets dmain and switches the download on) and a settings
/// version to the scene data of the tuning record; an empty address or no version leaves that part
/// alone. Returns what is wrong with the address, or empty.
std::string applySettingsOverrides(const std::string& settingsServer, std::optional<int> settingsVersion,
                                   SettingsData& data);

}  // namespace tessera
