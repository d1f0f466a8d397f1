/*
 * Builds the catalogue of level pictures either from the lists in the level data or from the PNG
 * files of a folder. Both ways fill finalPathList and levelList first and then run readAll, which
 * decodes the pictures and checks the play order against them. Problems are appended to the
 * caller's error list, so one run can report several.
 */
#include "level/LevelCatalog.h"

#include <algorithm>
#include <filesystem>

#include "level/LevelData.h"

namespace tessera {

namespace fs = std::filesystem;

// An empty root or an absolute path leaves the entry as it stands. The index must be below
// finalPathList.size(); it is not checked here.
std::string LevelCatalog::fileOf(size_t index) const {
    const std::string& p = finalPathList[index];
    return m_root.empty() || fs::path(p).is_absolute() ? p : m_root + "/" + p;
}

bool LevelCatalog::readAll(std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success means that none was added here, not
    // that the list is empty.
    const size_t before = errors.size();
    if (finalPathList.empty()) errors.push_back("the catalogue names no picture");
    // Sized up front so that pictures[i] belongs to finalPathList[i] even when an earlier file
    // fails; a failed one stays a default LevelPicture.
    pictures.assign(finalPathList.size(), LevelPicture{});
    for (size_t i = 0; i < finalPathList.size(); ++i) {
        std::string error;
        if (!LevelPicture::Load(fileOf(i), pictures[i], error)) {
            errors.push_back(error);
        } else if (pictures[i].OpaqueCount() == 0) {
            // Such a board has no hole and can never be completed.
            errors.push_back(fileOf(i) + ": has no opaque pixel, so its level could never be completed");
        }
    }
    for (size_t k = 0; k < levelList.size(); ++k) {
        // The sign is tested before the cast, which would turn -1 into a huge index. With three
        // pictures, 0 to 2 pass and 3 is reported.
        if (levelList[k] < 0 || static_cast<size_t>(levelList[k]) >= finalPathList.size())
            errors.push_back("levelList entry " + std::to_string(k) + " (" + std::to_string(levelList[k]) +
                             ") names no picture of the catalogue");
    }
    return errors.size() == before;
}

bool LevelCatalog::Load(const LevelData& data, const std::string& root, LevelCatalog& out,
                        std::vector<std::string>& errors) {
    LevelCatalog c;
    c.m_root = root;
    c.finalPathList = data.finalPathList;
    c.levelList = data.levelList;
    const bool ok = c.readAll(errors);
    // Moved out even when ok is false, so the caller then holds whatever could be read.
    out = std::move(c);
    return ok;
}

bool LevelCatalog::FromDirectory(const std::string& dir, LevelCatalog& out,
                                 std::vector<std::string>& errors) {
    LevelCatalog c;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped, and the increment that follows sets ec
        // afresh. Only a failure to open or advance the iterator ends the loop with ec set.
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        if (ext == ".png") names.push_back(it->path().filename().string());
    }
    if (ec) {
        errors.push_back(dir + ": cannot read the folder: " + ec.message());
        return false;
    }
    // Directory order is unspecified, so sorting fixes the play order. The comparison goes
    // character by character: "10.png" comes before "2.png".
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i < names.size(); ++i) {
        c.finalPathList.push_back((fs::path(dir) / names[i]).string());
        c.levelList.push_back(static_cast<int>(i));
    }
    // Like the unreadable folder above, this returns before out is assigned, so out keeps its old
    // content.
    if (names.empty()) {
        errors.push_back(dir + ": holds no PNG picture");
        return false;
    }
    const bool ok = c.readAll(errors);
    out = std::move(c);
    return ok;
}

const LevelPicture* LevelCatalog::picture(const std::string& path) const {
    // If a path is listed twice, the first entry's picture is returned.
    for (size_t i = 0; i < finalPathList.size(); ++i)
        if (finalPathList[i] == path) return &pictures[i];
    return nullptr;
}

bool LevelCatalog::LoadForGame(const std::string& assetsDir, const std::string& catalogDir, LevelData& data,
                               LevelCatalog& out, std::vector<std::string>& errors) {
    auto loaded = LevelData::load(assetsDir + "/data/level.json");
    if (!loaded) {
        errors.push_back(loaded.error.message());
        return false;
    }
    data = std::move(*loaded.value);
    // The folder replaces only the catalogue; data keeps the path and order lists read from
    // level.json.
    if (!catalogDir.empty()) return FromDirectory(catalogDir, out, errors);
    return Load(data, assetsDir, out, errors);
}

}  // namespace tessera
