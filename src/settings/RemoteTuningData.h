#pragma once
// The scene's values for remote tuning, from assets/data/remote.json: the remote-configuration
// address and the two components' disable modes. Every key is optional; an unknown key or a bad
// value is an error naming the file and the key.
#include <string>

#include "engine/data/DataResult.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

class Custom_RemoteConfig;
class Custom_AB_Test;

struct RemoteTuningData {
    XML_CONSTANTS::DISABLE_MODE remoteConfigMode = XML_CONSTANTS::DISABLE_MODE::NONE;
    XML_CONSTANTS::DISABLE_MODE abTestMode = XML_CONSTANTS::DISABLE_MODE::NONE;
    std::string address;  ///< http:// or https:// address of the remote values; empty: none

    /// Reads the file.
    static te::DataResult<RemoteTuningData> load(const std::string& path);
    /// Reads JSON text; `source` names it in errors.
    static te::DataResult<RemoteTuningData> parse(std::string_view text, std::string source);

    void applyTo(Custom_RemoteConfig& c) const;
    void applyTo(Custom_AB_Test& c) const;
};

}  // namespace tessera
