#pragma once
// The level sets and the level lock table, and the set-up of the tamper-checked store.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tessera {

class Stats : public te::Component {
public:
    static int LEVEL_SET_COUNT;
    static std::vector<int> LEVEL_COUNT;
    static int LEVELS_TOTAL;
    /// 1 = level unlocked, 0 = locked; entry 0 is always 1.
    static std::vector<int> LevelLockStatus;
    static int LastUnlockedLevel;

    /// The built-in check keys of the tamper-checked store (the scene data normally gives them).
    static const std::array<std::string, 5> kDefaultCheckKeys;

    // Scene data.
    bool TESTMODE = false;
    std::array<std::string, 5> checkKeys = kDefaultCheckKeys;

    void Awake() override;

    /// Unlocks every level and saves the table.
    static void ForceUnlock();
    /// Locks every level and saves the table.
    static void Forcelock();
    static void Read_Lock_Status();
    static void Write_Lock_Status();
};

}  // namespace tessera
