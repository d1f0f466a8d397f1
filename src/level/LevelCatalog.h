#pragma once
// The level pictures of the catalogue, read and checked once so that building a level never fails.
#include <string>
#include <vector>

#include "level/LevelPicture.h"

namespace tessera {

struct LevelData;

class LevelCatalog {
public:
    std::vector<std::string> finalPathList;  ///< as the data names them (relative to the root) or full paths
    std::vector<int> levelList;
    std::vector<LevelPicture> pictures;  ///< one per finalPathList entry

    /// Reads every picture the data names under `root`. Each problem (unreadable picture, no opaque
    /// pixel, a play-order entry that names no picture) adds one message; true when there is none.
    static bool Load(const LevelData& data, const std::string& root, LevelCatalog& out,
                     std::vector<std::string>& errors);
    /// The PNG files of `dir` in file-name order, played in that order.
    static bool FromDirectory(const std::string& dir, LevelCatalog& out, std::vector<std::string>& errors);
    /// What the game reads at start: `assetsDir`/data/level.json, then its catalogue under
    /// `assetsDir`, or the PNG files of `catalogDir` when that is not empty. Each problem is one
    /// message naming the file; start-up stops when this returns false.
    static bool LoadForGame(const std::string& assetsDir, const std::string& catalogDir, LevelData& data,
                            LevelCatalog& out, std::vector<std::string>& errors);
    /// The picture of finalPathList entry `path`, or null.
    const LevelPicture* picture(const std::string& path) const;
    /// Where the file of an entry lies.
    std::string fileOf(size_t index) const;

private:
    std::string m_root;
    bool readAll(std::vector<std::string>& errors);
};

}  // namespace tessera
