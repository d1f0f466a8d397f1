#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace te {

namespace fs = std::filesystem;

std::optional<std::string> readFileBytes(const fs::path& path, size_t maxBytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // In pieces, so that a file past the cap (or one that never ends) costs no more than the cap.
    std::string out;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const auto n = static_cast<size_t>(in.gcount());
        if (n > maxBytes - out.size()) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
        out.append(buf, n);
    }
    if (in.bad()) return fail("cannot be read");
    return out;
}

namespace {

std::string osReason(int err) {
    return std::generic_category().message(err);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Closes the descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Opens a fresh temporary beside `path`. The name ends in ".tmp" (what folder scans skip) and is
// unique per process and call, so two writers of one file never share a temporary. Created with
// 0666 so the umask decides, as for any other file the game creates.
int openTemporary(const fs::path& path, fs::path& tmp, int& err) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = path;
        tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        err = errno;
        if (err != EEXIST) return -1;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes, int& err) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A folder's fsync is refused by some file systems (EINVAL): the rename happened, so that is no error.
void syncFolder(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

std::string notRegular(mode_t mode) {
    return std::string("it is ") + kindOf(mode) + ", not a regular file; name a new file or a regular one";
}

std::string targetProblem(const fs::path& path, FinalLink finalLink) {
    struct stat st {};
    const int got = finalLink == FinalLink::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (got != 0) {
        if (errno == ENOENT) {  // nothing there, or a dangling link: the write creates a file
            return {};
        }
        return osReason(errno);
    }
    if (S_ISLNK(st.st_mode)) return osReason(ELOOP);  // the link itself, as open(O_NOFOLLOW) says
    return S_ISREG(st.st_mode) ? std::string() : notRegular(st.st_mode);
}

}  // namespace

std::string writeFailureReason(int err, const fs::path& file) {
    if (err == ENOSPC) return "the disk is full (no space left in " + folderOf(file).string() + ")";
    if (err == EDQUOT) return "the disk is full (the disk quota for " + folderOf(file).string() + " is used up)";
    return osReason(err);
}

bool diskNearlyFull(const fs::path& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return false;
    const bool noBytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < (64u << 10);
    return noBytes || (fs.f_files > 0 && fs.f_favail == 0);
}

std::string outputTargetProblem(const fs::path& path) {
    return targetProblem(path, FinalLink::Follow);
}

std::FILE* openOutputFile(const fs::path& path, std::string& error, FinalLink finalLink) {
    const std::string where = path.string();
    if (std::string why = targetProblem(path, finalLink); !why.empty()) {
        error = "cannot write '" + where + "': " + why;
        return nullptr;
    }
    // Non-blocking, so that a pipe put there since the check fails at once instead of waiting for a
    // reader; the descriptor itself is checked before anything is written.
    const int noFollow = finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0;
    Fd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | noFollow, 0666)};
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
        error = "cannot write '" + where + "': " + writeFailureReason(errno, path);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot write '" + where + "': " + notRegular(st.st_mode);
        return nullptr;
    }
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd.fd, "wb");
    if (!f) {
        error = "cannot write '" + where + "': " + osReason(errno);
        return nullptr;
    }
    fd.release();
    return f;
}

WriteResult writeFileAtomically(const fs::path& path, std::string_view bytes, FolderSync folderSync) {
    const std::string where = path.string();
    if (path.empty() || !path.has_filename()) return WriteResult(where, "the path names no file");
    // The rename below would replace a device or a pipe by a plain file (as root, even /dev/null).
    if (std::string why = outputTargetProblem(path); !why.empty()) return WriteResult(where, why);
    fs::path tmp;
    int err = 0;
    Fd file{openTemporary(path, tmp, err)};
    if (file.fd < 0) return WriteResult(where, writeFailureReason(err, path));
    auto fail = [&](const std::string& what) {
        if (file.fd >= 0) ::close(file.release());
        ::unlink(tmp.c_str());
        return WriteResult(where, what);
    };
    if (!writeAll(file.fd, bytes, err)) return fail(writeFailureReason(err, path));
    // Flushed before the rename: otherwise a crash can leave the new name on an empty file.
    if (::fsync(file.fd) != 0) return fail(writeFailureReason(errno, path));
    if (::close(file.release()) != 0) return fail(writeFailureReason(errno, path));
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail("cannot move the new copy into place: " + osReason(errno));
    if (folderSync == FolderSync::Sync) syncFolder(path.parent_path());
    return WriteResult();
}

}  // namespace te
