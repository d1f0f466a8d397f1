#pragma once
// Reads a whole file into memory: every data loader, the recordings and the snapshots start so.
#include <filesystem>
#include <optional>
#include <string>

namespace te {

/// The bytes of the file at `path`, or nothing when it cannot be opened or read to the end.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace te
