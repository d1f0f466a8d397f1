/*
 * Makes a path refuse writes and undoes it again. Success is judged by attempting a real write
 * after each measure, not by reading the permission bits back.
 */
#include "support/ReadOnly.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace te::testing {

namespace {

bool writable(const fs::path& p) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        const fs::path probe = p / ".write-probe";
        const bool ok = static_cast<bool>(std::ofstream(probe));
        fs::remove(probe, ec);
        return ok;
    }
    // Opening with r+ asks for write access without truncating, so the file keeps its contents.
    std::FILE* f = std::fopen(p.c_str(), "r+");
    if (f) std::fclose(f);
    return f != nullptr;
}

int chattr(const char* flag, const fs::path& p) {
    const std::string cmd = std::string("chattr ") + flag + " '" + p.string() + "' 2>/dev/null";
    return std::system(cmd.c_str());
}

}  // namespace

bool refuseWrites(const fs::path& p) {
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    if (!writable(p)) return true;
    return chattr("+i", p) == 0 && !writable(p);
}

void allowWrites(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return;
    // The attribute has to go first: while a file is immutable, its permission bits cannot be
    // changed either.
    chattr("-i", p);
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace te::testing
