#pragma once
// Reads a whole file into memory: every data loader, the recordings and the snapshots start so.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace te {

/// The largest file readFileBytes takes unless its caller says otherwise: far above any data file
/// of the game, far below what would strain the machine (a device such as /dev/zero never ends).
inline constexpr size_t kDefaultFileCap = size_t{16} << 20;

/// The bytes of the file at `path`, or nothing when it cannot be opened, cannot be read to the end
/// or holds more than `maxBytes` (read no further than that); `error` then says which.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, size_t maxBytes = kDefaultFileCap,
                                         std::string* error = nullptr);

}  // namespace te
