#pragma once
// One game owns a data folder at a time: each run writes back its own stored values at the end of a
// frame, so two on one folder would undo each other's progress. The lock is advisory (flock on
// tessera.lock in the folder) and goes with the process, a killed one included; commands that only
// read the folder never take it.
#include <memory>
#include <string>

namespace tessera {

class DataFolderLock {
public:
    /// The exit code of a game started on a folder another game holds: "try again later" (EX_TEMPFAIL).
    static constexpr int kFolderInUseExit = 75;
    /// The lock file's name in the data folder.
    static constexpr const char* kFileName = "tessera.lock";

    /// Takes the lock of `dataDir` without waiting. Null when another process holds it or the lock file
    /// cannot be opened; `error` then says which and what to do, and `inUse` tells the two apart.
    /// A folder this process holds already is handed out again (a replay takes the folder before it
    /// restores the recording's stores, then runs its game session there); the lock goes with the last
    /// holder.
    static std::shared_ptr<DataFolderLock> take(const std::string& dataDir, std::string& error, bool& inUse);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(int fd, unsigned long device, unsigned long inode)
        : m_fd(fd), m_device(device), m_inode(inode) {}
    int m_fd;
    unsigned long m_device, m_inode;  // of the lock file: the folder's identity, whatever path named it
};

}  // namespace tessera
