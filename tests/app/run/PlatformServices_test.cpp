/*
 * Puts damaged files in the place of the events, games and notifications stores and checks how
 * PlatformServices recovers. For each damaged file, opening the folder must rename it with a
 * number, report it in one message and leave a working store under the old name. One data folder
 * serves all the cases, so a store's numbers go up from case to case and an earlier renamed file
 * must stay. At the end the fresh notifications and events stores take an entry and must still
 * hold it after being closed and opened again.
 */
#include "app/run/PlatformServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/FileBytes.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/local/LocalNotifications.h"
#include "engine/platform/sqlite/SqliteDb.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The bytes are the same on every run, so a failure can be repeated: the first is 13, the second
// (7919 + 13) % 251 = 151.
std::string randomBytes() {
    std::string s(9000, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    return s;
}

// A database that SQLite reads, whose tables are not the store's.
std::string otherDatabase(const fs::path& dir, const std::string& sql) {
    const fs::path file = dir / "other.db";
    {
        te::SqliteDb db;
        EXPECT_TRUE(db.open(file.string()));
        EXPECT_TRUE(db.exec(sql));
        // Only the main file is read below, so nothing may stay behind in a write-ahead log. The
        // inner block closes the database before that read.
        db.exec("PRAGMA journal_mode=DELETE");
    }
    std::string bytes = te::readFileBytes(file).value_or("");
    fs::remove(file);
    return bytes;
}

// A file that cannot be opened counts as 0 tables, so the caller's check for more than 0 fails on
// it as well.
size_t tablesIn(const fs::path& file) {
    te::SqliteDb db;
    if (!db.open(file.string())) return 0;
    auto st = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    return st.step() ? static_cast<size_t>(st.int64(0)) : 0;
}

}  // namespace

TEST(PlatformServices, DamagedStoresAreMovedAsideNeverOverAnEarlierOneAndStartAfresh) {
    te::testing::TempDir work;
    struct Case {
        const char* store;
        std::string damage;
    } cases[] = {
        {"events.db", "this is not a database\n"},
        {"events.db", randomBytes()},
        {"events.db", otherDatabase(work.path(), "CREATE TABLE events (who TEXT, what TEXT)")},
        {"games.db", randomBytes()},
        {"games.db", otherDatabase(work.path(), "CREATE TABLE scores (x)")},
        {"games.db", otherDatabase(work.path(), "CREATE TABLE player (nick TEXT)")},
        {"notifications.db", randomBytes()},
        // Every statement of the store would fail on these: no "delivered", or nothing it knows.
        {"notifications.db",
         otherDatabase(work.path(), "CREATE TABLE notifications (id INTEGER PRIMARY KEY, due_ms INTEGER NOT NULL,"
                                    " title TEXT, message TEXT)")},
        {"notifications.db", otherDatabase(work.path(), "CREATE TABLE notifications (x)")},
    };
    te::testing::TempDir data;
    // Counts the files moved aside per store, starting from 0. The third events.db case therefore
    // expects events-damaged-3.db, while the first games.db case expects games-damaged-1.db.
    std::map<std::string, int> moved;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + std::to_string(moved[c.store] + 1));
        const fs::path file = data / c.store;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage;
        const auto messages = tessera::PlatformServices::open(data.str(), true);
        tessera::PlatformServices::close();
        const std::string aside = (data / (fs::path(c.store).stem().string() + "-damaged-" +
                                           std::to_string(++moved[c.store]) + ".db"))
                                      .string();
        ASSERT_EQ(messages.size(), 1u) << "said once: " << ::testing::PrintToString(messages);
        EXPECT_NE(messages[0].find(file.string() + " was damaged"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("moved it to " + aside), std::string::npos) << messages[0];
        // Kept as it was (a database that SQLite reads comes along with its own journal).
        if (c.damage.starts_with("SQLite format 3")) {
            EXPECT_TRUE(fs::exists(aside)) << aside;
        } else {
            EXPECT_TRUE(te::readFileBytes(aside).value_or("?") == c.damage) << "kept as it was";
        }
        // The file is looked at after close(), so the tables found are the ones stored on disk.
        EXPECT_GT(tablesIn(file), 0u) << "a fresh store in its place";
        EXPECT_TRUE(tessera::PlatformServices::open(data.str(), true).empty())
            << "and it opens quietly next time";
        tessera::PlatformServices::close();
    }
    // The fresh stores keep what they are given.
    ASSERT_TRUE(te::LocalNotifications::shared().open(data.str()));
    te::LocalNotification n;
    n.id = 7;
    n.dueMs = 1000;
    te::LocalNotifications::shared().schedule(n);
    te::LocalNotifications::shared().close();
    ASSERT_TRUE(te::LocalNotifications::shared().open(data.str()));
    EXPECT_EQ(te::LocalNotifications::shared().pending().size(), 1u);
    te::LocalNotifications::shared().close();
    // The count of 1 below also shows that the replaced store began with no events of its own.
    ASSERT_TRUE(te::EventOutbox::shared().open(data.str()));
    te::EventOutbox::shared().append("analytics", "after");
    te::EventOutbox::shared().close();
    ASSERT_TRUE(te::EventOutbox::shared().open(data.str()));
    EXPECT_EQ(te::EventOutbox::shared().tail().size(), 1u);
    te::EventOutbox::shared().close();
}
