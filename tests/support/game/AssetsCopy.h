#pragma once
// The shipped assets for a test that changes their data: data/ is copied file by file, the rest
// (pictures, sounds) is linked, so a copy costs little and the shipped files stay untouched.
#include <filesystem>
#include <string>

namespace te::testing {

class AssetsCopy {
public:
    /// Makes the copy at `dir` (created; it must not hold assets yet).
    explicit AssetsCopy(std::filesystem::path dir);
    const std::filesystem::path& path() const { return m_dir; }
    std::string str() const { return m_dir.string(); }
    /// A file of the copy's data/ folder.
    std::filesystem::path data(const std::string& file) const { return m_dir / "data" / file; }
    /// Replaces the first `from` in data/`file` with `to`; a test failure when `from` is not there
    /// (the shipped value this test relies on has changed).
    void replace(const std::string& file, const std::string& from, const std::string& to) const;
    /// Replaces the whole of data/`file`.
    void write(const std::string& file, const std::string& text) const;

private:
    std::filesystem::path m_dir;
};

}  // namespace te::testing
