#include "app/run/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

namespace tessera {

namespace {

// The locks this process holds, by the lock file's device and inode. flock locks belong to one open
// file: a second open and flock in the same process would find its own folder busy.
std::map<std::pair<unsigned long, unsigned long>, std::weak_ptr<DataFolderLock>>& held() {
    static std::map<std::pair<unsigned long, unsigned long>, std::weak_ptr<DataFolderLock>> locks;
    return locks;
}

}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::take(const std::string& dataDir, std::string& error,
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
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        error = "cannot lock the data folder " + dataDir + " (" + path + "): " + std::strerror(e);
        return nullptr;
    }
    const std::pair<unsigned long, unsigned long> id{st.st_dev, st.st_ino};
    if (auto mine = held()[id].lock()) {
        ::close(fd);
        return mine;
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
    std::shared_ptr<DataFolderLock> lock(new DataFolderLock(fd, id.first, id.second));
    held()[id] = lock;
    return lock;
}

DataFolderLock::~DataFolderLock() {
    held().erase({m_device, m_inode});
    ::close(m_fd);  // releases the lock
}

}  // namespace tessera
