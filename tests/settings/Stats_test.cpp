/*
 * Starts the Stats component in a scene and checks the level lock table it leaves both in its
 * static members and in the stored preferences. Activating the object runs the start-up code, so
 * results can be read without stepping a frame. A second launch within a test builds a new scene
 * over the same stored preferences, which imitates a restart of the game. SetUp and TearDown wipe
 * the preferences and the check keys so that no test sees another's values.
 */
#include "settings/Stats.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"

using namespace tessera;

namespace {

class StatsLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        te::PlayerPrefs::deleteAll();
        te::CheckedPrefs::clearKeys();
    }
    void TearDown() override {
        runner.reset();
        te::PlayerPrefs::deleteAll();
        te::CheckedPrefs::clearKeys();
    }
    // The object stays inactive while the component is added, so TESTMODE is already set when
    // activation reads it. Calling this again destroys the previous scene but leaves the
    // preferences alone; a reference from an earlier call is then dangling.
    Stats& launch(bool testMode = false) {
        runner = std::make_unique<te::SceneRunner>();
        te::GameObject& go = runner->scene().createObject("Stats");
        go.setActive(false);
        auto& s = go.addComponent<Stats>();
        s.TESTMODE = testMode;
        go.setActive(true);
        return s;
    }
    std::unique_ptr<te::SceneRunner> runner;
};

// Check entries are left out, since they would be counted on top of the values they belong to. A
// full table gives 90 status keys plus LastUnlockedLevel, so 91.
int storedLockKeys() {
    int n = 0;
    for (const auto& e : te::PlayerPrefs::entries())
        if ((e.key.starts_with("LevelLockStatus") || e.key == "LastUnlockedLevel") &&
            !e.key.ends_with(te::CheckedPrefs::kCheckSuffix))
            ++n;
    return n;
}

}  // namespace

TEST_F(StatsLaunch, AFreshStartHasNinetyLevelsWithOnlyTheFirstUnlocked) {
    te::LogCapture log;
    launch();
    EXPECT_TRUE(log.contains("Total Levels 90"));
    EXPECT_EQ(Stats::LEVEL_COUNT, (std::vector<int>{15, 15, 15, 45, 0}));
    EXPECT_EQ(Stats::LEVELS_TOTAL, 90);
    ASSERT_EQ(Stats::LevelLockStatus.size(), 90u);
    EXPECT_EQ(Stats::LevelLockStatus[0], 1);
    for (size_t i = 1; i < 90; ++i) EXPECT_EQ(Stats::LevelLockStatus[i], 0) << i;
    EXPECT_EQ(Stats::LastUnlockedLevel, 0);
    EXPECT_TRUE(te::CheckedPrefs::hasKeys());
    EXPECT_EQ(storedLockKeys(), 0) << "reading stores nothing";
}

TEST_F(StatsLaunch, TestModeUnlocksEveryLevelAndStoresNinetyOneKeys) {
    launch(true);
    EXPECT_EQ(Stats::LastUnlockedLevel, 90);
    for (int s : Stats::LevelLockStatus) EXPECT_EQ(s, 1);
    EXPECT_EQ(storedLockKeys(), 91);
    EXPECT_EQ(te::CheckedPrefs::getInt("LevelLockStatus0", -1), 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("LevelLockStatus89", -1), 1);

    Stats::Forcelock();
    EXPECT_EQ(te::CheckedPrefs::getInt("LastUnlockedLevel", -1), 0);
    EXPECT_EQ(te::CheckedPrefs::getInt("LevelLockStatus0", -1), 0);
    // Entry 0 is never read back: the first level is unlocked at the next start.
    launch();
    EXPECT_EQ(Stats::LevelLockStatus[0], 1);
    EXPECT_EQ(Stats::LevelLockStatus[1], 0);
}

TEST_F(StatsLaunch, TamperedValuesReadAsTheCurrentValueWhileOthersKeepTheirs) {
    launch(true);
    te::PlayerPrefs::setInt("LastUnlockedLevel", 77);  // edited outside the game: its check no longer fits
    te::PlayerPrefs::setInt("LevelLockStatus7", 5);    // neither its checked value (1) nor the default (0)
    // Only the check entry goes; the stored 1 remains, yet it must read as 0, just like a value
    // whose check is wrong.
    te::PlayerPrefs::deleteKey(std::string("LevelLockStatus8") + std::string(te::CheckedPrefs::kCheckSuffix));

    launch();
    EXPECT_EQ(Stats::LastUnlockedLevel, 0);
    EXPECT_EQ(Stats::LevelLockStatus[7], 0);
    EXPECT_EQ(Stats::LevelLockStatus[8], 0);
    EXPECT_EQ(Stats::LevelLockStatus[6], 1);
    EXPECT_EQ(Stats::LevelLockStatus[89], 1);
}

TEST_F(StatsLaunch, TheSceneCheckKeysAreInstalledBeforeTheTableIsRead) {
    launch(true);  // written under the built-in keys
    runner = std::make_unique<te::SceneRunner>();
    te::GameObject& go = runner->scene().createObject("Stats");
    go.setActive(false);
    go.addComponent<Stats>().checkKeys = {"11111111", "22222222", "33333333", "44444444", "55555555"};
    go.setActive(true);
    EXPECT_EQ(Stats::LastUnlockedLevel, 0) << "values checked with other keys read as defaults";
    // Test mode stored 1 for this level, so a 0 here shows that the new keys were in force before
    // the table was read.
    EXPECT_EQ(Stats::LevelLockStatus[5], 0);
}
