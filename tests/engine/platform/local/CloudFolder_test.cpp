/*
 * Checks how te::CloudFolder handles a store file it must not read and a lock that someone else
 * holds. The tests use real files in a temporary directory and read the log to see what was
 * reported. A second CloudFolder on the same directory shows what is on disk, apart from what the
 * first one holds in memory.
 */
#include "engine/platform/local/CloudFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using te::testing::LogLines;

TEST(CloudFolder, AStoreFileThatIsNoFileOrTooLargeIsNotReadAndIsNamed) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file);
        const char* said;
    };
    const Case cases[] = {
        {"a link to a device that never ends", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "is not a regular file"},
        {"a file over the cap",
         [](const fs::path& f) {
             // One byte more than the cap is the smallest size that must be refused.
             ASSERT_TRUE(te::writeFileAtomically(f, std::string(te::CloudFolder::kMaxFileBytes + 1, 'x')));
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::testing::TempDir dir;
        const fs::path file = dir / te::CloudFolder::kFileName;
        c.plant(file);
        te::CloudFolder cloud(dir.str());
        LogLines log;
        // The file must be refused before its content is read: reading the linked device to its
        // end would never finish.
        EXPECT_TRUE(cloud.readAll().empty());
        EXPECT_TRUE(log.has(file.string() + " " + c.said)) << ::testing::PrintToString(log.lines);
    }
}

TEST(CloudFolder, AWriteWhileAnotherProcessHoldsTheLockDoesNotWaitAndLandsAtALaterTry) {
    te::testing::TempDir dir;
    te::CloudFolder cloud(dir.str());
    // This write must also leave cloud.lock behind, because the open below has no O_CREAT and
    // fails if the file is missing.
    ASSERT_TRUE(cloud.write("a", "1"));
    // Another installation's lock: a flock on a descriptor of our own conflicts just as a process's.
    const int other = ::open((dir / "cloud.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    LogLines log;
    EXPECT_FALSE(cloud.write("b", "2"));
    EXPECT_FALSE(cloud.write("c", "3"));
    EXPECT_TRUE(log.has("is locked by another process"));
    EXPECT_EQ(log.lines.size(), 1u) << "said once while it waits";
    EXPECT_EQ(cloud.read("b"), "2") << "this installation reads what it wrote";
    EXPECT_EQ(te::CloudFolder(dir.str()).read("b"), std::nullopt) << "not in the file yet";

    ::close(other);
    // Closing the other descriptor released the lock. Only d is written here, yet b and c must
    // reach the file too, so a write that succeeds carries the ones held back before it.
    EXPECT_TRUE(cloud.write("d", "4"));
    const auto file = te::CloudFolder(dir.str()).readAll();
    const std::map<std::string, std::string> all = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    EXPECT_EQ(file, all);
}
