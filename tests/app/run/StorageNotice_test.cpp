/*
 * Checks that a save failure reaches the player once per store, as an on-screen banner and as a
 * line on stderr. The first test drives the notice in-process by reporting failures to
 * StorageHealth and stepping a scene. The other two run the whole game headless against a data
 * folder that cannot be written, or whose prefs.db is a directory, and search its stderr.
 * StorageHealth is shared static state, so the first test resets it at both ends.
 */
#include "app/run/StorageNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunTessera.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageHealth.h"
#include "support/ReadOnly.h"
#include "support/TempDir.h"

using namespace tessera;

namespace fs = std::filesystem;

TEST(StorageNotice, AFailingStoreIsToldOnceOnScreenAndOnStderr) {
    te::StorageHealth::reset();
    te::SceneRunner runner(0.02f);
    auto& notice = runner.scene().system<tessera::StorageNotice>();
    auto& center = runner.scene().system<te::NotificationCenter>();
    ::testing::internal::CaptureStderr();
    runner.step();
    te::StorageHealth::reportFailure("/d/prefs.db", "Progress cannot be saved to /d/prefs.db (read-only)");
    runner.step();
    runner.step();
    ASSERT_TRUE(center.banner().has_value());
    EXPECT_EQ(center.banner()->title, "Progress not saved");
    EXPECT_EQ(center.banner()->message, "Progress cannot be saved to /d/prefs.db (read-only)");
    // It recovers and fails again, and a second store fails: the first store is not told twice.
    te::StorageHealth::reportSuccess("/d/prefs.db");
    te::StorageHealth::reportFailure("/d/prefs.db", "again");
    te::StorageHealth::reportFailure("/d/events.db", "Cannot save to /d/events.db (disk full)");
    // Ten seconds at 0.02 s a step is about 500 frames, plenty of chances for a repeated notice to
    // reach stderr.
    runner.runFor(10);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The whole capture is compared, so a third line, such as one carrying "again", would fail
    // here.
    EXPECT_EQ(err,
              "tessera: Progress cannot be saved to /d/prefs.db (read-only)\n"
              "tessera: Cannot save to /d/events.db (disk full)\n");
    // Three failures were reported but only two stores failed, so two are told.
    EXPECT_EQ(notice.told().size(), 2u);
    te::StorageHealth::reset();
}

TEST(StorageNotice, AGameWhoseStoreRefusesWritesStartsFromTheStoredLevelAndSaysSo) {
    struct Case {
        const char* name;
        bool folder;
    } cases[] = {{"read-only stored settings", false}, {"read-only data folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::testing::TempDir data;
        // A first run completes level 1 and stores level 2.
        const app_test::CommandRun played =
            app_test::runTessera({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.str()});
        ASSERT_EQ(played.code, 0) << played.err;
        ASSERT_NE(played.out.find(" level=2 "), std::string::npos) << played.out;
        // A leftover write-ahead log could still hold the new level outside prefs.db, and the
        // second run would then start from something other than a plain stored file.
        for (auto& e : fs::directory_iterator(data.path()))
            ASSERT_FALSE(e.path().string().ends_with("-wal")) << "closed cleanly";
        te::testing::WritesRefused refused(c.folder ? data.path() : data / "prefs.db");
        // The skip leaves the whole test, not just this case, so the folder case is not tried
        // either.
        if (!refused.ok()) GTEST_SKIP() << "this machine cannot make a file refuse writes";
        const app_test::CommandRun r =
            app_test::runTessera({"--headless", "--seconds", "2", "--data-dir", data.str()});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(" level=2 "), std::string::npos) << "the stored level is played: " << r.out;
        const std::string told = "tessera: Progress cannot be saved to " + (data / "prefs.db").string();
        const size_t first = r.err.find(told);
        EXPECT_NE(first, std::string::npos) << r.err;
        // If the message is missing, first + 1 wraps to 0 and this search finds nothing again, so
        // only the check above fails.
        EXPECT_EQ(r.err.find(told, first + 1), std::string::npos) << "once: " << r.err;
    }
}

TEST(StorageNotice, StoredSettingsKeptInMemoryOnlyAreToldOnce) {
    te::testing::TempDir data;
    fs::create_directories(data / "prefs.db");  // not a file SQLite can open, read or set aside
    const app_test::CommandRun r = app_test::runTessera({"--headless", "--seconds", "1", "--data-dir", data.str()});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string told = "tessera: Progress cannot be saved: Stored settings: cannot open " +
                             (data / "prefs.db").string();
    const size_t at = r.err.find(told);
    EXPECT_NE(at, std::string::npos) << r.err;
    // The search starts past the first message because that message itself contains this text.
    // Leaving out the prefix also catches a repeat that is worded differently before "cannot
    // open".
    EXPECT_EQ(r.err.find("cannot open " + (data / "prefs.db").string(), at + told.size()), std::string::npos)
        << "once: " << r.err;
}
