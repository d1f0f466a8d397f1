// The collection end to end through the real binary: the bot completes the level that unlocks the
// first level-gated vehicle, and `tessera collection --json` then reads it from the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace {

const std::string kGame = std::string(TESSERA_BINARY_DIR) + "/tessera";

std::string run(const std::string& args, int& code) {
    std::string out;
    FILE* p = ::popen((kGame + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    code = ::pclose(p);
    return out;
}

}  // namespace

TEST(CollectionE2E, TwoCompletedLevelsUnlockTheFirstLevelGatedVehicleAndRaiseTheBadge) {
    te::testing::TempDir data;
    int code = -1;
    run("collection --json --data-dir " + data.str(), code);
    ASSERT_EQ(code, 0);
    const auto fresh = nlohmann::json::parse(run("--data-dir " + data.str() + " collection --json", code));
    EXPECT_FALSE(fresh["vehicles"][2]["unlocked"].get<bool>());
    EXPECT_EQ(fresh["selected"], 47);

    run("--headless --autoplay --levels 2 --data-dir " + data.str(), code);
    ASSERT_EQ(code, 0);
    const auto after = nlohmann::json::parse(run("collection --json --data-dir " + data.str(), code));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(after["vehicles"][2]["unlock"], "DISTANCE");
    EXPECT_EQ(after["vehicles"][2]["level"], 3);
    EXPECT_TRUE(after["vehicles"][2]["unlocked"].get<bool>());
    EXPECT_FALSE(after["vehicles"][4]["unlocked"].get<bool>()) << "6 LEVELS is still ahead";
    EXPECT_EQ(after["c_notificationStatus"], 1);
    EXPECT_EQ(after["vehicles"][2]["carousel_unlock"], "SOCIAL");
    EXPECT_EQ(after["themes"].size(), 6u);
}
