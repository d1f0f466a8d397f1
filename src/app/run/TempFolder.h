#pragma once
#include <filesystem>

namespace tessera {

/// A fresh folder of its own under the system's temporary folder (mkdtemp: never one that exists or a
/// name another process could plant first), removed with everything in it when this goes, early
/// returns included. Empty path() when none could be made.
class TempFolder {
public:
    explicit TempFolder(const char* stem);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace tessera
