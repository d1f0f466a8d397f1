/*
 * Builds the set of late asset paths from a JSON list in the assets folder, falling back to an
 * empty set when the list is absent or unusable.
 */
#include "engine/data/LateFiles.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace te {

LateFiles LateFiles::read(const std::string& assetsDir) {
    LateFiles out;
    const std::filesystem::path path = std::filesystem::path(assetsDir) / kFileName;
    // With `ec`, exists() reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (assetsDir.empty() || !std::filesystem::exists(path, ec)) return out;
    std::string why;
    const auto text = readFileBytes(path, kDefaultFileCap, &why);
    // Exceptions are off, so bad syntax gives a discarded value, which is_object() rejects.
    const auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array()) {
        // Every listed file is then simply expected at the start, as without a list.
        Log::warning("{}: {}", path.string(), text ? "expected an object with the list \"files\"" : why);
        return out;
    }
    for (const auto& f : doc["files"])
        if (f.is_string()) out.m_paths.insert(f.get<std::string>());
    return out;
}

}  // namespace te
