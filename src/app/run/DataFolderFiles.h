#pragma once
// The files the game itself keeps in its data folder, so that code which replaces the folder's
// contents (a replay) touches nothing else: the stores and what SQLite keeps beside them, their
// set-aside copies, the debug log, the cached settings file, the remote configuration's cache, captured
// pictures, and half-written temporaries of these. All of them lie directly in the folder; a sub-folder is
// never the game's.
#include <string>

namespace tessera {

class DataFolderFiles {
public:
    /// True for a name (relative to the data folder) of a file the game writes there.
    static bool isGameFile(const std::string& relativeName);
    /// True for a store file or its SQLite companions ("-wal", "-shm", "-journal").
    static bool isStoreFile(const std::string& relativeName);
    /// True for the files each run makes afresh for itself, which no recording holds or replaces:
    /// the debug log and the lock of the data folder.
    static bool isRunFile(const std::string& relativeName);
    /// The first entry of `dir` that is not a plain file of the game (another file, a sub-folder,
    /// a link), or empty when there is none or `dir` does not exist.
    static std::string firstForeignEntry(const std::string& dir);
};

}  // namespace tessera
