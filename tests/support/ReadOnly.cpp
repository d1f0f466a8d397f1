/*
 * Takes write access away from a path and gives it back, judging success by trying to write
 * instead of reading permission bits. The immutable attribute is only tried when clearing the bits
 * was not enough.
 */
#include "support/ReadOnly.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "support/ChildProcess.h"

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
    // "r+" needs write access but neither creates nor truncates the file, so the probe leaves its
    // content alone.
    std::FILE* f = std::fopen(p.c_str(), "r+");
    if (f) std::fclose(f);
    return f != nullptr;
}

// chattr's exit code; -1 when it is not there to run.
int chattr(const char* flag, const fs::path& p) {
    ChildProcess c({.argv = {"chattr", flag, p.string()}, .out = ChildProcess::Sink::null()});
    return c.started() ? ChildProcess::exitCode(c.wait()) : -1;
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
    // The attribute goes first, because an immutable file refuses permission changes too.
    chattr("-i", p);
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace te::testing
