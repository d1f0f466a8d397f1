#include "engine/storage/StorageHealth.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "support/TempDir.h"

// A full disk is told as such, naming the folder, whatever code SQLite wraps it in; other failures
// keep SQLite's words. The folder here has room, so a vague code stays vague.
TEST(StorageHealth, AFullDiskIsToldAsSuchWhicheverCodeCarriesIt) {
    te::testing::TempDir dir;
    const std::string file = (dir / "prefs.db").string();
    const std::string full = "the disk is full (no space left in " + dir.str() + ")";
    struct Case {
        const char* name;
        int rc, systemErrno;
        const char* sqliteMessage;
        std::string told;
    } cases[] = {
        {"SQLite's own code", SQLITE_FULL, 0, "database or disk is full", full},
        {"a write the system refused", SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error", full},
        {"a quota", SQLITE_IOERR_WRITE, EDQUOT, "disk I/O error",
         "the disk is full (the disk quota for " + dir.str() + " is used up)"},
        {"no room for a journal", SQLITE_CANTOPEN, ENOSPC, "unable to open database file", full},
        {"a read-only file with room left", SQLITE_READONLY, 0, "attempt to write a readonly database",
         "attempt to write a readonly database"},
        {"a failing device", SQLITE_IOERR_READ, EIO, "disk I/O error", "disk I/O error"},
        {"no permission", SQLITE_CANTOPEN, EACCES, "unable to open database file",
         "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(te::StorageHealth::failureReason(c.rc, c.systemErrno, file, c.sqliteMessage), c.told);
    }
}
