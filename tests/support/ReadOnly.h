#pragma once
// Makes a file or folder refuse writes for a test, even to root (the tests run as root in CI, where
// permission bits do not stop a write): the permission bits first, else the immutable attribute.
#include <filesystem>
#include <string>

namespace te::testing {

/// True when `p` now refuses writes; false when this machine cannot make it so (skip the test).
bool refuseWrites(const std::filesystem::path& p);
/// Undoes refuseWrites (also safe when it was never called).
void allowWrites(const std::filesystem::path& p);

/// Refuses writes to a path for as long as it lives.
class WritesRefused {
public:
    explicit WritesRefused(std::filesystem::path p) : m_path(std::move(p)), m_ok(refuseWrites(m_path)) {}
    ~WritesRefused() { allowWrites(m_path); }
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;
    bool ok() const { return m_ok; }
    void lift() { allowWrites(m_path); }

private:
    std::filesystem::path m_path;
    bool m_ok;
};

}  // namespace te::testing
