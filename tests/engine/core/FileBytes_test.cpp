/*
 * Checks that an atomic write either replaces the whole file or leaves the old one as it was, with
 * no temporary file left behind. The failures are provoked with real paths and permissions in a
 * temporary folder, and each result must say what went wrong.
 */
#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Names in `dir` other than `keep`: a failed or finished write leaves no temporary behind.
std::vector<std::string> othersIn(const fs::path& dir, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != keep) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(FileBytes, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    te::testing::TempDir dir;
    const fs::path path = dir / "a.bin";
    // The explicit length keeps the zero byte in the middle; without it the string would end after
    // "one".
    const std::string bytes("one\0two", 7);
    // Each pass overwrites the file of the pass before. The last content is empty, so a write of
    // zero bytes must also succeed and replace the old text.
    for (const std::string& content : {bytes, std::string("shorter"), std::string()}) {
        SCOPED_TRACE(content.size());
        const te::WriteResult r = te::writeFileAtomically(path, content);
        ASSERT_TRUE(r) << r.error();
        EXPECT_TRUE(r.error().empty());
        EXPECT_EQ(te::readFileBytes(path), content);
        EXPECT_TRUE(othersIn(dir.path(), "a.bin").empty());
    }
    const te::WriteResult skip = te::writeFileAtomically(path, "x", te::FolderSync::Skip);
    ASSERT_TRUE(skip) << skip.error();
    EXPECT_EQ(te::readFileBytes(path), "x");
}

TEST(FileBytes, FailedWriteNamesThePathAndKeepsTheOldFile) {
    te::testing::TempDir dir;
    const fs::path old = dir / "old.txt";
    ASSERT_TRUE(te::writeFileAtomically(old, "old"));

    struct Case {
        const char* name;
        fs::path path;
        const char* reason;
    };
    // A folder standing where the file should go cannot be replaced by it.
    fs::create_directories(dir / "taken" / "inside");
    // Appending an empty path leaves a trailing separator, which gives the path an empty file
    // name. The first and last reasons are the system's own error texts.
    const Case cases[] = {
        {"missing folder", dir / "no" / "such" / "x.txt", "No such file or directory"},
        {"target is a folder", dir / "taken", "cannot move the new copy into place"},
        {"no file name", dir.path() / "", "names no file"},
        {"a file as the folder", old / "x.txt", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const te::WriteResult r = te::writeFileAtomically(c.path, "new");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.path.string()), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(r.reason()), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(te::readFileBytes(old), "old");
    // The setup itself made "taken", so finding just that name shows that none of the four
    // failures left a file here.
    std::vector<std::string> left = othersIn(dir.path(), "old.txt");
    EXPECT_EQ(left, std::vector<std::string>{"taken"});
}

TEST(FileBytes, UnwritableFolderKeepsTheOldFile) {
    // Permission bits do not stop root, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    te::testing::TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    ASSERT_TRUE(te::writeFileAtomically(locked / "f.txt", "old"));
    // Without write permission no entry can be added or renamed in the folder, while read and
    // execute still let it be listed and entered.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const te::WriteResult r = te::writeFileAtomically(locked / "f.txt", "new");
    // Restored before the checks, because a failing ASSERT returns at once and would leave the
    // folder locked.
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("Permission denied"), std::string::npos) << r.error();
    EXPECT_EQ(te::readFileBytes(locked / "f.txt"), "old");
    EXPECT_TRUE(othersIn(locked, "f.txt").empty());
}
