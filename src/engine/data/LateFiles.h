#pragma once
// The asset files that may come after the game has started: a build that downloads the assets in two
// parts (the page: what the first frame needs, then the rest) lists the second part's files in
// late-files.json at the top of the assets. A file listed there that is not there yet is on its way;
// any other missing file is missing. Without the list every file is there from the start.
#include <set>
#include <string>

namespace te {

class LateFiles {
public:
    /// The list's file name, at the top of the assets folder.
    static constexpr const char* kFileName = "late-files.json";

    /// Reads the list of `assetsDir`; none (or an unreadable one, which is logged) lists nothing.
    static LateFiles read(const std::string& assetsDir);
    /// A list of the given paths (relative to the assets folder), for tests.
    static LateFiles of(std::set<std::string> paths) {
        LateFiles f;
        f.m_paths = std::move(paths);
        return f;
    }

    /// Whether `relativePath` (as "sounds/click.wav") comes after the start.
    bool isLate(const std::string& relativePath) const { return m_paths.count(relativePath) != 0; }
    bool empty() const { return m_paths.empty(); }

private:
    std::set<std::string> m_paths;
};

}  // namespace te
