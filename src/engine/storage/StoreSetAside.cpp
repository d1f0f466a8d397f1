#include "engine/storage/StoreSetAside.h"

#include <sqlite3.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

#include <cctype>
#include <system_error>

namespace te {

namespace fs = std::filesystem;

namespace {

// Renames without ever replacing an existing file: atomically where the system and file system can
// (Linux's renameat2), else after a check (nothing else writes into the data folder meanwhile).
bool renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean that the kernel or file system lacks the no-replace rename, so the
    // check below takes over. Any other error, such as a taken name, is final.
    if (errno != EINVAL && errno != ENOSYS) {
        ec = std::error_code(errno, std::generic_category());
        return false;
    }
#endif
    // A missing target is the good case; some C++ libraries report it as an error besides not_found.
    const fs::file_status target = fs::symlink_status(to, ec);
    // symlink_status does not follow links, so a dangling link counts as a taken name too.
    if (fs::exists(target)) {
        ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (ec && target.type() != fs::file_type::not_found) return false;
    ec.clear();
    fs::rename(from, to, ec);
    return !ec;
}

}  // namespace

bool StoreSetAside::isDamageCode(int rc) {
    // A link planted where the store belongs (opened with SQLITE_OPEN_NOFOLLOW): moving it aside
    // renames the link itself, so its target is never written and a fresh store takes its place.
    if (rc == SQLITE_CANTOPEN_SYMLINK) return true;
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return false;
        default:
            return true;
    }
}

bool StoreSetAside::moveAside(const fs::path& file, fs::path& to, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        to = file.parent_path() /
             (file.stem().string() + "-damaged-" + std::to_string(n) + file.extension().string());
        // SQLite pairs these files with a database by name alone, so a leftover one would be taken
        // for part of the copy moved here.
        if (fs::exists(to.string() + "-wal", ec) || fs::exists(to.string() + "-shm", ec)) continue;
        if (renameNoReplace(file, to, ec)) {
            for (const char* companion : {"-wal", "-shm", "-journal"}) {
                fs::path from = file.string() + companion;
                if (fs::exists(from, ec)) renameNoReplace(from, to.string() + companion, ec);
            }
            return true;
        }
        // Only a taken name is worth trying the next number; another error would just come back.
        if (ec != std::errc::file_exists) break;
    }
    error = ec ? ec.message() : "no free name";
    return false;
}

bool StoreSetAside::isSetAsideName(const std::string& name, const std::string& storeName) {
    const fs::path store(storeName);
    const std::string stem = store.stem().string() + "-damaged-", ext = store.extension().string();
    std::string rest = name;
    for (const char* companion : {"-wal", "-shm", "-journal"})
        if (rest.ends_with(companion)) {
            rest.resize(rest.size() - std::char_traits<char>::length(companion));
            break;
        }
    // For "prefs.db", "prefs-damaged-12.db-wal" has lost its "-wal" by now and leaves "12" to
    // check; "prefs-damaged-.db" fails the size test because it has no digits.
    if (!rest.starts_with(stem) || !rest.ends_with(ext) || rest.size() <= stem.size() + ext.size()) return false;
    for (size_t i = stem.size(); i < rest.size() - ext.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

bool StoreSetAside::hasJournal(const std::string& file) {
    std::error_code ec;
    for (const char* companion : {"-wal", "-journal"})
        if (fs::exists(fs::symlink_status(file + companion, ec))) return true;
    return false;
}

std::string StoreSetAside::readOnlyUri(const std::string& file, bool immutable) {
    std::string uri = "file:";
    // Escapes byte by byte, so a '?' or '#' in the path cannot end it early; a space (0x20)
    // becomes %20. The unsigned type keeps the index into kHex in range for bytes above 127.
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_')
            uri += static_cast<char>(c);
        else {
            static const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

}  // namespace te
