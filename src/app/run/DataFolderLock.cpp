#include "app/run/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tessera {

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& dataDir, std::string& error,
                                                     bool& inUse) {
    inUse = false;
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    // No link is followed: a planted one must not make us create or lock a file elsewhere.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        error = "cannot open the lock file " + path + ": " + std::strerror(e) +
                (e == ELOOP ? " (it is a symbolic link: remove it)" : "");
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            inUse = true;
            error = "another Tessera is already running on the data folder " + dataDir +
                    ": close it first, or start this one with another --data-dir";
        } else {
            error = "cannot lock the data folder " + dataDir + " (" + path + "): " + std::strerror(e);
        }
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(m_fd);  // releases the lock
}

}  // namespace tessera
