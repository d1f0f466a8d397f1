#pragma once
// A scene with the wall clock pinned, an empty store and the economy component under test.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"

namespace economy_test {

constexpr int64_t kStart = 1'770'000'000'000;  // a fixed date in 2026, Unix ms

struct ClockAndStore {
    ClockAndStore() {
        te::PlayerPrefs::deleteAll();
        te::WallClock::pin(kStart);
    }
    ~ClockAndStore() {
        te::WallClock::pin(std::nullopt);
        te::PlayerPrefs::deleteAll();
    }
};

}  // namespace economy_test
