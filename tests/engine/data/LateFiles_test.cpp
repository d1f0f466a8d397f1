// The list of assets that come after the start: what it lists is late, and a missing or broken list
// lists nothing (every file is then expected at the start, as on the desktop).
#include "engine/data/LateFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using te::LateFiles;

TEST(LateFiles, ListsWhatTheAssetsListAndNothingWithoutAGoodList) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no list at all
        bool soundLate, warned;
    } const cases[] = {
        {"a list", R"({"files": ["sounds/click.wav", "collection/vehicle_0.png"], "sizes": [10, 20]})", true,
         false},
        {"no list", nullptr, false, false},
        {"not JSON", "{files", false, true},
        {"no files", R"({"sizes": []})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::testing::TempDir dir;
        if (c.text) std::ofstream(dir / LateFiles::kFileName) << c.text;
        te::LogCapture logs;
        const LateFiles late = LateFiles::read(dir.str());
        EXPECT_EQ(late.isLate("sounds/click.wav"), c.soundLate);
        EXPECT_FALSE(late.isLate("data/ui.json"));
        EXPECT_EQ(late.empty(), !c.soundLate);
        EXPECT_EQ(logs.contains(LateFiles::kFileName), c.warned);
    }
}
