/*
 * Builds the level tables, fills the lock table from the checked store and writes it back on
 * request. The tables are static, so they are shared by everything that uses Stats, while the
 * check keys and the test switch belong to the component. Awake() has to run first: it installs
 * the keys and sizes the tables that the other methods loop over.
 */
#include "settings/Stats.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/CheckedPrefs.h"

namespace tessera {

int Stats::LEVEL_SET_COUNT = 5;
std::vector<int> Stats::LEVEL_COUNT;
int Stats::LEVELS_TOTAL = 0;
std::vector<int> Stats::LevelLockStatus;
int Stats::LastUnlockedLevel = 0;
const std::array<std::string, 5> Stats::kDefaultCheckKeys{"tB7qLz2m", "Wn4xKp9e", "hR3vYc8s", "Jd6gTf1u",
                                                          "Xa5oNw0k"};

namespace {
// Repeats the initial values of the statics above; a change to one of them, or a new static, has
// to be made in both places.
te::StaticReset s_reset([] {
    Stats::LEVEL_SET_COUNT = 5;
    Stats::LEVEL_COUNT.clear();
    Stats::LEVELS_TOTAL = 0;
    Stats::LevelLockStatus.clear();
    Stats::LastUnlockedLevel = 0;
});

std::string lockKey(size_t i) {
    return "LevelLockStatus" + std::to_string(i);
}
}  // namespace

void Stats::Awake() {
    // Installed before any checked key is read, here or by any component created later.
    te::CheckedPrefs::installKeys(checkKeys);
    // With five sets this gives 15, 15, 15, 45 and 0, a total of 90 levels. The fixed indices 3
    // and 4 need LEVEL_SET_COUNT to be at least 5.
    LEVEL_COUNT.assign(LEVEL_SET_COUNT, 15);
    LEVEL_COUNT[3] = 45;
    LEVEL_COUNT[4] = 0;
    LEVELS_TOTAL = 0;
    for (int n : LEVEL_COUNT) LEVELS_TOTAL += n;
    te::Log::debug("Total Levels {}", LEVELS_TOTAL);
    // The table gets its size and defaults before the read, which loops over that size and passes
    // each entry as the fallback.
    LevelLockStatus.assign(LEVELS_TOTAL, 0);
    LevelLockStatus[0] = 1;
    Read_Lock_Status();
    // Comes after the read, so that test mode overrides the stored locks; it also saves the
    // unlocked table.
    if (TESTMODE) ForceUnlock();
}

void Stats::ForceUnlock() {
    LastUnlockedLevel = LEVELS_TOTAL;
    for (int& s : LevelLockStatus) s = 1;
    Write_Lock_Status();
}

void Stats::Forcelock() {
    LastUnlockedLevel = 0;
    for (int& s : LevelLockStatus) s = 0;
    Write_Lock_Status();
}

void Stats::Read_Lock_Status() {
    // Entry 0 is never read: the first level stays unlocked whatever the store holds.
    for (size_t i = 1; i < LevelLockStatus.size(); ++i)
        LevelLockStatus[i] = te::CheckedPrefs::getInt(lockKey(i), LevelLockStatus[i]);
    LastUnlockedLevel = te::CheckedPrefs::getInt("LastUnlockedLevel", LastUnlockedLevel);
}

void Stats::Write_Lock_Status() {
    te::CheckedPrefs::setInt("LastUnlockedLevel", LastUnlockedLevel);
    for (size_t i = 0; i < LevelLockStatus.size(); ++i)
        te::CheckedPrefs::setInt(lockKey(i), LevelLockStatus[i]);
}

}  // namespace tessera
