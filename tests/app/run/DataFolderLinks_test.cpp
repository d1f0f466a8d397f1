// A symbolic link planted in the data folder under the name of a file the game writes there must
// never make the game write through it: the link's target stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

namespace fs = std::filesystem;
using te::testing::ChildProcess;

// Links are planted for all the cases first, then one game run meets them together. The files that
// go through an atomic replace are written by the test itself once the game has exited.
TEST(DataFolderLinks, NoWriterOfTheDataFolderWritesThroughALinkPlantedInItsPlace) {
    enum class Writer { GameRun, AtomicReplace };
    struct Case {
        const char* name;
        const char* file;
        Writer writer;
        const char* setAsideAs;  // where a store moves the link; null when the link is only refused
    };
    const Case cases[] = {
        {"debug log", "tessera.log", Writer::GameRun, nullptr},
        {"stored settings", "prefs.db", Writer::GameRun, "prefs-damaged-1.db"},
        {"analytics outbox", "events.db", Writer::GameRun, "events-damaged-1.db"},
        {"games service", "games.db", Writer::GameRun, "games-damaged-1.db"},
        {"notifications", "notifications.db", Writer::GameRun, "notifications-damaged-1.db"},
        // These go through writeFileAtomically: a fresh temporary renamed over the link.
        {"remote cache", "remote_config.json", Writer::AtomicReplace, nullptr},
        {"cached settings file", "Tessera_XML_CONSTANTS_Android.xml", Writer::AtomicReplace, nullptr},
        {"preview picture", "960Char0.png", Writer::AtomicReplace, nullptr},
    };
    te::testing::TempDir dir;
    const fs::path data = dir / "data", targets = dir / "targets";
    fs::create_directories(data);
    fs::create_directories(targets);
    const std::string kept = "someone else's file";
    for (const Case& c : cases) {
        // The target exists before its link does, so a write through the link would change known
        // content.
        ASSERT_TRUE(te::writeFileAtomically(targets / c.file, kept));
        fs::create_symlink(targets / c.file, data / c.file);
    }

    ChildProcess::Options run =
        te::testing::gameProcess({"--headless", "--seconds", "1", "--data-dir", data.string(), "--assets",
                                  te::testing::shippedAssets()});
    run.err = ChildProcess::Sink::toFile(dir / "run.err");
    const int code = ChildProcess::run(run);
    const std::string err = te::readFileBytes(dir / "run.err").value_or("");
    // A planted link must not stop the game: it refuses it or sets it aside and still ends
    // normally.
    EXPECT_EQ(code, 0) << err;
    for (const Case& c : cases) {
        if (c.writer == Writer::AtomicReplace) {
            // Renaming onto a symbolic link replaces the link itself and does not follow it.
            ASSERT_TRUE(te::writeFileAtomically(data / c.file, "the game's own"));
        }
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback text differs from the kept content, so a deleted target fails as well as a
        // changed one.
        EXPECT_EQ(te::readFileBytes(targets / c.file).value_or("(gone)"), kept);
        if (c.setAsideAs) {
            EXPECT_TRUE(fs::is_symlink(data / c.setAsideAs)) << "the link is kept aside, as it was";
            // symlink_status looks at the entry itself. Asking is_regular_file with the path alone
            // would follow a link and accept it.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / c.file)))
                << "a fresh store took its place";
        } else if (c.writer == Writer::GameRun) {
            // This is the system's text for ELOOP, which open() gives when told not to follow a
            // link and the last part of the path is one.
            EXPECT_NE(err.find(std::string(c.file) + ": Too many levels of symbolic links"),
                      std::string::npos)
                << err;
        } else {
            // Reading follows links, but the target was just seen unchanged, so this content must
            // be in a separate file.
            EXPECT_EQ(te::readFileBytes(data / c.file).value_or(""), "the game's own");
        }
    }
}
