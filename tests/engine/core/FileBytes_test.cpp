/*
 * Checks that output files are replaced whole or not at all, and that a failure tells the user
 * which path and why. Each test works in its own temporary folder and lists what else lies there
 * afterwards, since a leftover temporary file would show up in that list. Failures are provoked
 * with real files, folders, pipes and permissions, while the texts for a full disk are checked
 * from error numbers alone. writeFileAtomically, openOutputFile and outputTargetProblem must agree
 * on which targets they refuse.
 */
#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Names in `dir` other than `keep`: a failed or finished write leaves no temporary behind.
std::vector<std::string> othersIn(const fs::path& dir, const std::string& keep) {
    std::vector<std::string> names;
    // Looks at direct children only and in no fixed order, so callers compare at most one name or
    // just the count.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != keep) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(FileBytes, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    te::testing::TempDir dir;
    const fs::path path = dir / "a.bin";
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "one".
    const std::string bytes("one\0two", 7);
    // Each round overwrites the last one's file. The empty content comes at the end, so bytes left
    // over from the earlier text would be noticed.
    for (const std::string& content : {bytes, std::string("shorter"), std::string()}) {
        SCOPED_TRACE(content.size());
        const te::WriteResult r = te::writeFileAtomically(path, content);
        ASSERT_TRUE(r) << r.error();
        EXPECT_TRUE(r.error().empty());
        EXPECT_EQ(te::readFileBytes(path), content);
        EXPECT_TRUE(othersIn(dir.path(), "a.bin").empty());
    }
    // Leaving out the folder sync must not change what a reader sees afterwards.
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
    // Joining a folder with an empty name gives a path ending in a slash, which has no file name.
    // In the last case the parent is itself a regular file.
    const Case cases[] = {
        {"missing folder", dir / "no" / "such" / "x.txt", "No such file or directory"},
        {"target is a folder", dir / "taken", "it is a folder, not a regular file"},
        {"no file name", dir.path() / "", "names no file"},
        {"a file as the folder", old / "x.txt", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const te::WriteResult r = te::writeFileAtomically(c.path, "new");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.path.string()), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
        // reason() must be the part of error() without the path, so that both tell the same cause.
        EXPECT_NE(r.error().find(r.reason()), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(te::readFileBytes(old), "old");
    std::vector<std::string> left = othersIn(dir.path(), "old.txt");
    // Besides "taken" nothing may be left: no temporary, and no folder "no" created on the way to
    // the missing one.
    EXPECT_EQ(left, std::vector<std::string>{"taken"});
}

TEST(FileBytes, UnwritableFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    te::testing::TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    ASSERT_TRUE(te::writeFileAtomically(locked / "f.txt", "old"));
    // Without the write permission the folder can still be listed and entered, but no file can be
    // created or renamed in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const te::WriteResult r = te::writeFileAtomically(locked / "f.txt", "new");
    // Given back before the assertions, because a failing ASSERT leaves the test at once and the
    // folder would stay locked during cleanup.
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("Permission denied"), std::string::npos) << r.error();
    EXPECT_EQ(te::readFileBytes(locked / "f.txt"), "old");
    EXPECT_TRUE(othersIn(locked, "f.txt").empty());
}

// A user may name any path as an output; what stands there and is no regular file is left as it is
// (replacing it turned /dev/null into a file once). Nothing here opens the pipe for reading, so a
// writer that tried to fill it would block instead of failing.
TEST(FileBytes, WritersRefuseATargetThatIsNoRegularFileAndLeaveItAsItIs) {
    te::testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    // The link is a case of its own: the refusal must describe the pipe it leads to, not the link.
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    struct Case {
        const char* name;
        const char* kind;
    } cases[] = {
        {"pipe", "it is a named pipe (FIFO), not a regular file; name a new file or a regular one"},
        {"folder", "it is a folder, not a regular file; name a new file or a regular one"},
        {"link-to-pipe", "it is a named pipe (FIFO), not a regular file; name a new file or a regular one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / c.name;
        // The full message is the path plus the text of outputTargetProblem, and both ways of
        // writing must give it word for word.
        const std::string expected = "cannot write '" + target.string() + "': " + c.kind;
        EXPECT_EQ(te::outputTargetProblem(target), c.kind);
        const te::WriteResult replaced = te::writeFileAtomically(target, "bytes");
        EXPECT_EQ(replaced.error(), expected);
        std::string error;
        std::FILE* opened = te::openOutputFile(target, error);
        EXPECT_EQ(opened, nullptr);
        if (opened) std::fclose(opened);
        EXPECT_EQ(error, expected);
    }
    // symlink_status does not follow links, so this checks the entry itself.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-pipe"));
    // The two others are the folder and the link; a third would be a leftover.
    EXPECT_EQ(othersIn(dir.path(), "pipe").size(), 2u) << "no temporary left";

    // New files and regular ones are written as ever, through a link too.
    std::ofstream(dir / "old.txt") << "old";
    fs::create_symlink(dir / "old.txt", dir / "link-to-file");
    for (const char* name : {"new.txt", "old.txt", "link-to-file"}) {
        SCOPED_TRACE(name);
        // An empty text means that the target may be written.
        EXPECT_EQ(te::outputTargetProblem(dir / name), "");
        std::string error;
        std::FILE* f = te::openOutputFile(dir / name, error);
        ASSERT_NE(f, nullptr) << error;
        EXPECT_GE(std::fputs("new", f), 0);
        // Closed before reading back, as the text may still sit in the stream's buffer.
        std::fclose(f);
        EXPECT_EQ(te::readFileBytes(dir / name), "new");
    }
}

TEST(FileBytes, AFullDiskIsToldAsSuchAndNamesTheFolder) {
    // These paths are never opened: the reason is made from the number and the path. The folder
    // named is the file's parent, and "." for a bare name like shot.png. EACCES gets the system's
    // own text without a folder.
    struct Case {
        int err;
        const char* file;
        const char* told;
    } cases[] = {
        {ENOSPC, "/data/tessera/run.trace", "the disk is full (no space left in /data/tessera)"},
        {EDQUOT, "/home/p/shot.png", "the disk is full (the disk quota for /home/p is used up)"},
        {ENOSPC, "shot.png", "the disk is full (no space left in .)"},
        {EACCES, "/data/shot.png", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(te::writeFailureReason(c.err, c.file), c.told);
    }
}
