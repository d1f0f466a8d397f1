/*
 * Tests the key and value store that games save into: a map in memory, backed by a database file
 * once open() succeeds. Sets and deletes change the map at once and count as pending until save()
 * or close() commits them, so most tests write, reopen the same folder and read again. Other tests
 * start from damaged, empty, missing or write-protected files and check what open() reports and
 * leaves on disk. The store is static, so the fixture closes and empties it before each test.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/storage/StorageHealth.h"
#include "support/ReadOnly.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using te::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: with the store closed, deleteAll clears only the map in memory.
        PlayerPrefs::close();
        PlayerPrefs::deleteAll();
    }
    // Runs before dir is destroyed, so the database file is no longer open by then.
    void TearDown() override { PlayerPrefs::close(); }
    // Closes and opens the fixture's folder again, so later reads come from the file and not from
    // the map that was just filled.
    PlayerPrefs::OpenResult reopen() {
        PlayerPrefs::close();
        return PlayerPrefs::open(dir.str());
    }
    te::testing::TempDir dir;
};

// Reads in binary so that damaged stores can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// next open().
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST_F(PlayerPrefsTest, InMemoryMapWithoutOpenAndTypeMismatchReadsDefault) {
    ASSERT_FALSE(PlayerPrefs::isOpen());
    PlayerPrefs::setInt("i", 4);
    PlayerPrefs::setFloat("f", 1.5f);
    PlayerPrefs::setString("s", "text");
    EXPECT_EQ(PlayerPrefs::getInt("i", 9), 4);
    EXPECT_EQ(PlayerPrefs::getFloat("f", 9), 1.5f);
    EXPECT_EQ(PlayerPrefs::getString("s", "d"), "text");
    // Without a store there is nothing to commit, so sets do not count as pending and save()
    // reports success.
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    EXPECT_TRUE(PlayerPrefs::save());

    // Every read of a key stored with another type, or missing, gives the caller's default.
    EXPECT_EQ(PlayerPrefs::getInt("s", 7), 7);
    EXPECT_EQ(PlayerPrefs::getInt("f", 7), 7);
    EXPECT_EQ(PlayerPrefs::getFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::getFloat("s", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::getString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::getString("missing", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::typeOf("missing").has_value());

    // A set replaces a value of another type.
    PlayerPrefs::setString("i", "now text");
    EXPECT_EQ(PlayerPrefs::typeOf("i"), PlayerPrefs::Type::String);
    EXPECT_EQ(PlayerPrefs::getInt("i", -1), -1);

    PlayerPrefs::deleteKey("f");
    // Deleting a key that does not exist is allowed and changes nothing.
    PlayerPrefs::deleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::hasKey("f"));
    auto all = PlayerPrefs::entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "i");
    EXPECT_EQ(all[1].key, "s");
    PlayerPrefs::deleteAll();
    EXPECT_TRUE(PlayerPrefs::entries().empty());
}

TEST_F(PlayerPrefsTest, ValuesAndKeysSurviveTheDatabaseExactly) {
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    EXPECT_EQ(PlayerPrefs::path(), (dir / PlayerPrefs::kFileName).string());
    const float kFloats[] = {0.0f,
                             -0.0f,
                             1.0f / 3.0f,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    const int kInts[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The length of 10 keeps the part after the zero byte; without it the string would end at
    // "nul".
    const std::string kStrings[] = {"",
                                    std::string("nul\0inside", 10),
                                    "\xc3\xbc\xe2\x86\x92",
                                    "\xff\xfe not utf-8",
                                    std::string(100000, 'x'),
                                    "'); DROP TABLE prefs; --"};
    // The empty key is a valid key too, and quotes in a key must be stored as text and not run as
    // a statement.
    const std::string kKeys[] = {"", "with space", "\xe2\x86\x92", "'; DELETE FROM prefs; --"};
    for (size_t i = 0; i < std::size(kFloats); ++i)
        PlayerPrefs::setFloat("f" + std::to_string(i), kFloats[i]);
    for (size_t i = 0; i < std::size(kInts); ++i) PlayerPrefs::setInt("i" + std::to_string(i), kInts[i]);
    for (size_t i = 0; i < std::size(kStrings); ++i)
        PlayerPrefs::setString("s" + std::to_string(i), kStrings[i]);
    for (const auto& k : kKeys) PlayerPrefs::setString(k, "key " + k);
    EXPECT_GT(PlayerPrefs::pendingChanges(), 0u);
    EXPECT_TRUE(PlayerPrefs::save());
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);

    auto r = reopen();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "");
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        SCOPED_TRACE(i);
        // The defaults 42 and "?" are not among the stored values, so a lost entry cannot pass as
        // a correct one.
        float got = PlayerPrefs::getFloat("f" + std::to_string(i), 42.0f);
        if (std::isnan(kFloats[i])) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, kFloats[i]);
            // 0.0 and -0.0 compare equal, so the sign is checked separately.
            EXPECT_EQ(std::signbit(got), std::signbit(kFloats[i]));
        }
    }
    for (size_t i = 0; i < std::size(kInts); ++i)
        EXPECT_EQ(PlayerPrefs::getInt("i" + std::to_string(i), 42), kInts[i]);
    for (size_t i = 0; i < std::size(kStrings); ++i)
        EXPECT_EQ(PlayerPrefs::getString("s" + std::to_string(i), "?"), kStrings[i]) << i;
    for (const auto& k : kKeys) EXPECT_EQ(PlayerPrefs::getString(k, "?"), "key " + k);
}

TEST_F(PlayerPrefsTest, DeletesAndReplacementsAreCommittedLikeSets) {
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    PlayerPrefs::setInt("a", 1);
    PlayerPrefs::setInt("b", 2);
    PlayerPrefs::setInt("c", 3);
    // Commits the first three values, so the pending count below covers only what follows.
    PlayerPrefs::save();
    PlayerPrefs::deleteKey("a");
    PlayerPrefs::setString("b", "two");
    PlayerPrefs::setInt("c", 30);
    PlayerPrefs::setInt("c", 31);  // several sets of one key in a frame are one change
    // Counts keys, not calls: a deleted, b changed to text, and c set twice make three.
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 3u);
    ASSERT_TRUE(reopen().ok);  // close() commits what is pending
    EXPECT_FALSE(PlayerPrefs::hasKey("a"));
    EXPECT_EQ(PlayerPrefs::getString("b"), "two");
    EXPECT_EQ(PlayerPrefs::getInt("c"), 31);
    // Rewriting the stored value is no change; 0 and -0 are different floats.
    PlayerPrefs::setFloat("z", 0.0f);
    PlayerPrefs::save();
    PlayerPrefs::setInt("c", 31);
    PlayerPrefs::setString("b", "two");
    PlayerPrefs::setFloat("z", 0.0f);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    PlayerPrefs::setFloat("z", -0.0f);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 1u);

    // deleteAll followed by sets in the same frame: only the new sets remain.
    PlayerPrefs::deleteAll();
    PlayerPrefs::setInt("d", 4);
    PlayerPrefs::save();
    ASSERT_TRUE(reopen().ok);
    auto all = PlayerPrefs::entries();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "d");
    // Had the clearing not reached the file, a, b, c and z would be back after the reopen.
    EXPECT_EQ(all[0].intValue, 4);
}

TEST_F(PlayerPrefsTest, OpenReplacesTheInMemoryMapAndCloseEmptiesIt) {
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    PlayerPrefs::setInt("stored", 1);
    PlayerPrefs::close();
    EXPECT_FALSE(PlayerPrefs::hasKey("stored"));
    // Set while no store is open. The next open() loads the file's content in place of the map, so
    // this value is dropped and not merged in.
    PlayerPrefs::setInt("memory only", 2);
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    EXPECT_EQ(PlayerPrefs::getInt("stored"), 1);
    EXPECT_FALSE(PlayerPrefs::hasKey("memory only"));
}

// Fixtures of damaged stores, each made from a real store of many pages.
struct Damage {
    const char* name;
    // Takes the bytes of a good store and returns a damaged copy. It has to return the same bytes
    // on each call, because the test calls it again at the end to compare with the file that was
    // moved aside.
    std::string (*make)(const std::string& goodStore);
};

const Damage kDamages[] = {
    {"text file", [](const std::string&) { return std::string("this is not a database\n"); }},
    {"random bytes",
     [](const std::string&) {
         std::string s(9000, '\0');
         // A fixed formula stands in for a random generator, so the 9000 bytes are the same each
         // time; they begin with 13 and 151.
         for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7919u + 13u) % 251u);
         return s;
     }},
    {"header overwritten",
     [](const std::string& good) {
         std::string s = good;
         // Only the signature in the first 16 bytes is lost; the data behind it stays whole.
         std::fill(s.begin(), s.begin() + 16, 'Z');
         return s;
     }},
    {"page overwritten",
     [](const std::string& good) {
         std::string s = good;
         // Fills bytes 4096 to 12287 and keeps the header, so the file still begins like a good
         // store. The test asserts more than 16384 bytes, which keeps the range inside the string.
         std::fill(s.begin() + 4096, s.begin() + 3 * 4096, '\xAA');
         return s;
     }},
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"unknown schema format",
     [](const std::string& good) {
         std::string s = good;
         s[47] = 9;  // low byte of the header's schema format number
         return s;
     }},
};

TEST_F(PlayerPrefsTest, DamagedStoreIsMovedAsideNeverOverAnEarlierOneAndStartsFromDefaults) {
    // A store of several hundred pages to damage.
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    for (int i = 0; i < 400; ++i)
        PlayerPrefs::setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    PlayerPrefs::close();
    const fs::path file = dir / PlayerPrefs::kFileName;
    // With no write-ahead log left behind, the main file alone holds the whole store, so copying
    // that one file is enough.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    const std::string good = readFile(file);
    ASSERT_GT(good.size(), 4u * 4096);

    // Counts the damaged files so far. Round n expects the name prefs-damaged-n.db, which shows
    // that earlier ones are not overwritten.
    int moved = 0;
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const std::string bad = d.make(good);
        // Replaces the working store that the previous round left under this name.
        writeFile(file, bad);
        auto r = PlayerPrefs::open(dir.str());
        ++moved;
        const fs::path aside = dir / ("prefs-damaged-" + std::to_string(moved) + ".db");
        // Damage is not a failure to open: the result is ok, and the message tells where the old
        // file was and where it went.
        EXPECT_TRUE(r.ok);
        EXPECT_NE(r.message.find(file.string()), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(aside.string()), std::string::npos) << r.message;
        EXPECT_EQ(readFile(aside), bad);
        EXPECT_TRUE(PlayerPrefs::entries().empty());
        // The fresh store works.
        PlayerPrefs::setInt("after", moved);
        auto again = reopen();
        EXPECT_TRUE(again.ok);
        // The second open finds a sound store, so the damage must not be reported again.
        EXPECT_EQ(again.message, "");
        EXPECT_EQ(PlayerPrefs::getInt("after"), moved);
        PlayerPrefs::close();
    }
    // Every earlier file is still where it was put, untouched.
    EXPECT_EQ(readFile(dir / "prefs-damaged-1.db"), kDamages[0].make(good));
    EXPECT_EQ(readFile(dir / "prefs-damaged-2.db"), kDamages[1].make(good));
}

TEST_F(PlayerPrefsTest, EmptyFileIsAFreshStoreNotDamage) {
    // A file of zero bytes holds nothing worth keeping, so it must be used as a new store without
    // a message or a copy put aside.
    writeFile(dir / PlayerPrefs::kFileName, "");
    auto r = PlayerPrefs::open(dir.str());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "");
    EXPECT_FALSE(fs::exists(dir / "prefs-damaged-1.db"));
}

TEST_F(PlayerPrefsTest, UnusableDataFolderKeepsTheMapInMemory) {
    writeFile(dir / "plain file", "x");
    // A plain file stands where a parent folder would be needed, so the folder cannot be created.
    auto r = PlayerPrefs::open((dir / "plain file" / "sub").string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("plain file"), std::string::npos) << r.message;
    EXPECT_FALSE(PlayerPrefs::isOpen());
    PlayerPrefs::setInt("k", 3);
    EXPECT_EQ(PlayerPrefs::getInt("k"), 3);
    // As in the case that was never opened, save() returns true here although nothing reaches the
    // disk; the failure is reported by open().
    EXPECT_TRUE(PlayerPrefs::save());
}

}  // namespace

namespace {

// Runs the same course for a protected file and a protected folder: store 7, refuse writes, read
// 7, fail to save 8, allow writes again and find 8 in the file. The failure must be announced
// once, and the change must wait in memory meanwhile.
TEST_F(PlayerPrefsTest, AStoreThatRefusesWritesIsReadAndItsFailingSavesAreToldOnceAndRetried) {
    struct Case {
        const char* name;
        bool folder;  // the data folder refuses writes, not only the file
    } cases[] = {{"read-only file", false}, {"read-only folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::testing::TempDir data;
        ASSERT_TRUE(PlayerPrefs::open(data.str()).ok);
        PlayerPrefs::setInt("CurrentLevel", 7);
        PlayerPrefs::close();  // a clean close: no WAL is left beside the file
        const fs::path file = data / PlayerPrefs::kFileName;
        // The store must already be written and closed at this point, as nothing can be added to
        // it until lift().
        te::testing::WritesRefused refused(c.folder ? data.path() : file);
        if (!refused.ok()) GTEST_SKIP() << "this machine cannot make a file refuse writes";
        // Clears reports left by earlier work, so the single report counted below comes from this
        // round.
        te::StorageHealth::reset();

        const auto r = PlayerPrefs::open(data.str());
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(PlayerPrefs::getInt("CurrentLevel"), 7) << "what can be read is read";
        PlayerPrefs::setInt("CurrentLevel", 8);
        // Two saves fail in a row, so the count below shows that the second one adds no report.
        EXPECT_FALSE(PlayerPrefs::save());
        EXPECT_FALSE(PlayerPrefs::save());
        const auto told = te::StorageHealth::takeUnannounced();
        ASSERT_EQ(told.size(), 1u) << "once, however often it fails";
        EXPECT_EQ(told[0].store, file.string());
        EXPECT_NE(told[0].message.find("Progress cannot be saved to " + file.string()), std::string::npos)
            << told[0].message;
        EXPECT_TRUE(te::StorageHealth::anyFailing());
        // A failed save must not drop the change, or the retry after lift() would have nothing to
        // write.
        EXPECT_EQ(PlayerPrefs::pendingChanges(), 1u) << "the change waits for a later save";

        // Writable again: a later save (the store is reopened now and then) keeps the change.
        refused.lift();
        bool saved = false;
        // One call need not succeed at once, as the store tries a reopen only on some saves. The
        // limit of 200 keeps the test from hanging if none does.
        for (int i = 0; i < 200 && !saved; ++i) saved = PlayerPrefs::save();
        EXPECT_TRUE(saved);
        EXPECT_FALSE(te::StorageHealth::anyFailing());
        // This closes the store in data and opens the fixture's own folder instead, so the 8 read
        // below has to come from the file in data.
        reopen();
        PlayerPrefs::close();
        ASSERT_TRUE(PlayerPrefs::open(data.str()).ok);
        EXPECT_EQ(PlayerPrefs::getInt("CurrentLevel"), 8);
        PlayerPrefs::close();
    }
}

TEST_F(PlayerPrefsTest, OpenToReadCreatesNothingAndLeavesADamagedStore) {
    const fs::path missing = dir / "missing";
    // Opening to read must not create the folder, unlike open().
    EXPECT_FALSE(PlayerPrefs::openToRead(missing.string()).ok);
    EXPECT_FALSE(fs::exists(missing));
    writeFile(dir / PlayerPrefs::kFileName, "this is not a database\n");
    const auto r = PlayerPrefs::openToRead(dir.str());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("is damaged"), std::string::npos) << r.message;
    // The file is reported as damaged but stays in place with its bytes unchanged, where open()
    // would move it aside.
    EXPECT_EQ(readFile(dir / PlayerPrefs::kFileName), "this is not a database\n");
    EXPECT_FALSE(fs::exists(dir / "prefs-damaged-1.db"));
}

}  // namespace
