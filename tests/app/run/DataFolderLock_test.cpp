// One game owns a data folder at a time: a second one started on it says so and exits without
// touching what the first will store; the commands that only read go on working beside it.
#include "app/run/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

namespace fs = std::filesystem;
using te::testing::ChildProcess;

namespace {

ChildProcess::Options game(std::vector<std::string> args, const fs::path& errFile) {
    args.insert(args.end(), {"--assets", te::testing::shippedAssets()});
    ChildProcess::Options o = te::testing::gameProcess(std::move(args));
    o.err = ChildProcess::Sink::toFile(errFile);
    return o;
}

// CurrentLevel as `tessera prefs` lists it ("KEY STORE TYPE VALUE"); nothing when it is not listed.
std::optional<int> listedLevel(const std::string& listing) {
    std::istringstream lines(listing);
    for (std::string l; std::getline(lines, l);) {
        std::istringstream fields(l);
        std::string key, store, type;
        int level = 0;
        if (fields >> key >> store >> type >> level && key == "CurrentLevel") return level;
    }
    return std::nullopt;
}

}  // namespace

TEST(DataFolderLock, ASecondGameOnTheFolderExitsAndTheFirstsProgressIsKept) {
    te::testing::TempDir dir;
    const std::string data = (dir / "data").string();
    ChildProcess first(
        game({"--headless", "--autoplay", "--levels", "5", "--seconds", "3000", "--data-dir", data},
             dir / "first.err"));
    ASSERT_TRUE(first.started()) << first.error();
    // Its first completed level: the first game is well under way and holds the folder.
    std::optional<std::string> l;
    while ((l = first.line()) && !l->starts_with("level=")) {
    }
    ASSERT_TRUE(l) << te::readFileBytes(dir / "first.err").value_or("");

    const int second = ChildProcess::run(
        game({"--headless", "--autoplay", "--levels", "1", "--seconds", "3000", "--data-dir", data},
             dir / "second.err"));
    EXPECT_EQ(second, tessera::DataFolderLock::kFolderInUseExit);
    const std::string said = te::readFileBytes(dir / "second.err").value_or("");
    EXPECT_NE(said.find("another Tessera is already running on the data folder " + data), std::string::npos)
        << said;

    // The reading commands go through the running game's log.
    int code = -1;
    for (const char* command : {"prefs", "events", "collection"}) {
        SCOPED_TRACE(command);
        const std::string beside =
            ChildProcess::output(game({command, "--data-dir", data}, dir / "read.err"), code);
        EXPECT_EQ(code, 0) << te::readFileBytes(dir / "read.err").value_or("");
        EXPECT_NE(beside, "");
    }

    int levels = 0;
    for (; l; l = first.line()) levels += l->starts_with("level=");
    ASSERT_EQ(ChildProcess::exitCode(first.wait()), 0) << te::readFileBytes(dir / "first.err").value_or("");
    EXPECT_EQ(levels, 5);

    const std::string after =
        ChildProcess::output(game({"prefs", "--data-dir", data}, dir / "prefs.err"), code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(listedLevel(after), 6) << after;  // started at 1, played five
}
