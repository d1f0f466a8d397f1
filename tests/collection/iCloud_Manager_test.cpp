/*
 * Checks how vehicle unlocks are mirrored to a shared cloud folder and merged back from it. A
 * write goes through iCloud_Manager to its store; if another holder has the folder locked, the
 * value stays pending until a timed retry, a pause or a quit gets it into the file. The tests look
 * at the result through a separate CloudFolder on the same directory, so they see what is in the
 * file and not what the manager still holds in memory.
 */
#include "collection/iCloud_Manager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "CollectionGame.h"
#include "app/scene/Toast.h"
#include "engine/platform/local/CloudFolder.h"
#include "engine/storage/CheckedPrefs.h"
#include "support/LogLines.h"
#include "ui/Velo_Events.h"

using namespace tessera;

using namespace collection_test;

TEST(iCloud_Manager, WithoutAStoreWritesAreDroppedAndEveryReadIsZero) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    iCloud_Manager& cloud = *g.c().cloud;
    cloud.Write_iCloud_Key("ScS3", "1");
    EXPECT_EQ(cloud.ReadCharacterKey("ScS3"), 0);
    EXPECT_EQ(cloud.ReadKey_Integer("ScS3"), 0);
    EXPECT_EQ(cloud.ReadKey_Float("ScS3"), 0.0f);
    // Saving unlocked vehicles leaves only the stored settings behind; merging changes nothing.
    g.carousel().UnlockCharacter(9);
    // Copied after the unlock, so the comparison would show both a flag lost and a flag gained by
    // the merge.
    const std::vector<int> before = g.carousel().ScS;
    g.carousel().Load_iCloud_Progress();
    EXPECT_EQ(g.carousel().ScS, before);
    EXPECT_TRUE(std::filesystem::is_empty(f.data.path()));
    // With no cloud folder there is nothing to restore from: the settings offer no button.
    EXPECT_EQ(g.c().restoreButton.get(), nullptr);
    EXPECT_EQ(g.scene->findAny("restoreButton"), nullptr);
}

TEST(iCloud_Manager, TwoDataFoldersSharingACloudFolderExchangeUnlocksThroughRestore) {
    te::testing::TempDir cloudDir, other;
    Fresh a;
    {
        Game g(a.data.str(), cloudDir.str());
        ASSERT_TRUE(g.ok());
        g.carousel().UnlockCharacter(9);
        // One unlock comes from each front-end, so the restore further down has to bring back
        // vehicles 9 and 12, whichever window unlocked them.
        g.tiles().UnlockCharacter(12);
        g.carousel().Write_Achievement_Data();
    }
    // Read after the first game has been destroyed, so the values come from the folder alone.
    const auto stored = te::CloudFolder(cloudDir.str()).readAll();
    EXPECT_EQ(stored.at("ScS9"), "1");
    EXPECT_EQ(stored.at("ScS12"), "1");
    EXPECT_EQ(stored.count("ScS4"), 0u) << "only unlocked flags are mirrored";
    // The second installation: its own (empty) stored settings, the same cloud folder.
    te::PlayerPrefs::deleteAll();
    // The stored settings were cleared just before, so vehicle 9 starts locked here and can only
    // come back through the cloud folder.
    Game g(other.str(), cloudDir.str());
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.carousel().ScS[9], 0);
    // Taken once the second game is up, so that a later time could only come from the restore.
    const auto cloudBefore = std::filesystem::last_write_time(cloudDir / te::CloudFolder::kFileName);
    // The settings window's "Restore progress".
    Velo_Events* settings = g.refs.collection->restoreButton->gameObject().getComponentInParent<Velo_Events>();
    ASSERT_NE(settings, nullptr);
    settings->gameObject().setActive(true);
    g.runner->runFor(0.6f);
    te::GameObject* holder = g.scene->findAny("toastHolder");
    ASSERT_NE(holder, nullptr);
    const Toast& toast = *holder->getComponent<Toast>();
    g.tap(*g.refs.collection->restoreButton);
    EXPECT_TRUE(toast.shown());
    EXPECT_EQ(toast.text(), "2 vehicles restored");
    EXPECT_EQ(g.carousel().ScS[9], 1);
    EXPECT_EQ(g.tiles().ScS[12], 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS9", 0), 1);
    EXPECT_TRUE(active(g.tile(9).select_btn)) << "the tile window shows it at once";
    EXPECT_EQ(std::filesystem::last_write_time(cloudDir / te::CloudFolder::kFileName), cloudBefore)
        << "the merge itself is not written back";
    // Everything there is already here.
    g.runner->runFor(3.0f);
    // The first toast has to be gone, or the next text could not be told from a leftover of the
    // first press.
    EXPECT_FALSE(toast.shown());
    g.tap(*g.refs.collection->restoreButton);
    EXPECT_EQ(toast.text(), "Nothing to restore");
}

TEST(CloudFolder, KeepsEveryWritersKeyAndEscapesWhatTheFileFormatNeeds) {
    te::testing::TempDir dir;
    te::CloudFolder a(dir.str()), b(dir.str());
    EXPECT_FALSE(a.read("x"));
    EXPECT_TRUE(a.write("ScS1", "1"));
    EXPECT_TRUE(b.write("ScS2", "1"));  // another installation writing at the same time
    // Tab separates key from value and newline ends an entry in the file, so both have to be
    // escaped, and so does the percent sign that starts an escape.
    EXPECT_TRUE(a.write("odd\tkey\n%", "two\nlines"));
    EXPECT_EQ(b.read("ScS1"), "1");
    EXPECT_EQ(a.read("ScS2"), "1");
    EXPECT_EQ(b.read("odd\tkey\n%"), "two\nlines");
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(te::CloudFolder::kFileName) + ".tmp")));
    // The value "%0A" is literal text here. If encode left its percent sign alone, decode would
    // turn it into a newline and the maps would differ.
    const std::map<std::string, std::string> m{{"a%", "1\t2"}, {"", ""}, {"k", "%0A"}};
    EXPECT_EQ(te::CloudFolder::decode(te::CloudFolder::encode(m)), m);
    // A line without a tab is skipped and the entries after it are still read.
    EXPECT_EQ(te::CloudFolder::decode("no tab here\nk\tv\n"), (std::map<std::string, std::string>{{"k", "v"}}));
}

TEST(CloudFolder, AnUnwritableFolderFailsTheWriteAndKeepsGoing) {
    te::testing::TempDir dir;
    // A plain file stands where a parent directory is needed, so the folder cannot be created
    // whatever rights the test runs with.
    const auto file = dir / "plain-file";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    te::CloudFolder c((file / "sub").string());
    EXPECT_FALSE(c.write("ScS1", "1"));
    EXPECT_FALSE(c.read("ScS1"));
}

namespace {

// Another installation's hold on the cloud folder: an flock on a descriptor of our own conflicts
// just as another process's does.
struct HeldCloudLock {
    // LOCK_NB makes a lock that is already taken fail the expectation instead of hanging the test.
    explicit HeldCloudLock(const std::filesystem::path& dir)
        : fd(::open((dir / "cloud.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldCloudLock() { release(); }
    // Closing the only descriptor drops the flock. Setting fd to -1 lets a test release early and
    // the destructor run afterwards without closing the same number twice.
    void release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fd;
};

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t linesWith(const te::testing::LogLines& log, const std::string& text) {
    return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(),
                                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace

TEST(iCloud_Manager, AWriteHeldBackByABusyCloudFolderGoesInByItselfOnceTheFolderIsFree) {
    te::testing::TempDir cloudDir;
    Fresh f;
    Game g(f.data.str(), cloudDir.str());
    ASSERT_TRUE(g.ok());
    iCloud_Manager& cloud = *g.c().cloud;
    // Taken before the write, so that the very first attempt already finds the folder busy.
    HeldCloudLock held(cloudDir.path());
    te::testing::LogLines log;
    cloud.Write_iCloud_Character_Key("ScS9", "1");
    // Retried on the frame clock while the other one holds on; the frames never wait for it.
    g.runner->runFor(20.0f);
    EXPECT_FALSE(te::CloudFolder(cloudDir.str()).read("ScS9"));
    EXPECT_EQ(linesWith(log, "is locked by another process"), 1u) << "said once while it waits";
    EXPECT_EQ(cloud.ReadCharacterKey("ScS9"), 1) << "this installation reads what it wrote";

    held.release();
    // No other write comes: the retry itself stores it, within the longest back-off.
    g.runner->runFor(static_cast<float>(iCloud_Manager::kMaxRetryDelay) + 0.5f);
    EXPECT_EQ(te::CloudFolder(cloudDir.str()).read("ScS9"), "1");
}

TEST(iCloud_Manager, PauseAndQuitFlushAWaitingWriteWhenTheFolderIsFreeAndGiveUpWhenItIsNot) {
    te::testing::TempDir cloudDir;
    Fresh f;
    Game g(f.data.str(), cloudDir.str());
    ASSERT_TRUE(g.ok());
    iCloud_Manager& cloud = *g.c().cloud;
    // Each round uses its own key, so the quit round cannot pass on the value the pause round
    // stored.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        const std::string key = quit ? "ScS4" : "ScS3";
        HeldCloudLock held(cloudDir.path());
        cloud.Write_iCloud_Character_Key(key, "1");
        // Still held: the bounded try gives up and the value keeps waiting.
        quit ? cloud.OnApplicationQuit() : cloud.OnApplicationPause(true);
        EXPECT_FALSE(te::CloudFolder(cloudDir.str()).read(key));
        // Giving up must not drop the value: the second call below has nothing else to store it
        // from.
        EXPECT_TRUE(cloud.store->hasPending());
        held.release();
        quit ? cloud.OnApplicationQuit() : cloud.OnApplicationPause(true);
        EXPECT_EQ(te::CloudFolder(cloudDir.str()).read(key), "1");
        EXPECT_FALSE(cloud.store->hasPending());
    }
}
