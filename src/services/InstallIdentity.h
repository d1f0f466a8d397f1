#pragma once
// Who is playing, for the event collector: a random id made at the first launch and kept in the
// stored settings, and the time of that first launch, so that players and retention can be counted
// without any device identifier.
#include <cstdint>
#include <string>

namespace tessera {

struct InstallIdentity {
    static constexpr const char* kIdKey = "InstallId";
    /// Shared with the retention events, which count hours since the same moment.
    static constexpr const char* kFirstLaunchKey = "vexo_InstallTime";

    std::string id;             ///< 32 hex digits
    int64_t firstLaunchMs = 0;  ///< Unix ms

    /// The stored identity; on the first launch (or when a stored value is damaged) a new one is
    /// made and stored with the next save.
    static InstallIdentity ensure();
};

}  // namespace tessera
