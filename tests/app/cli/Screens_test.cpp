// `tessera screens`: every screen drawn and listed, in every language at the phone sizes we ship
// for; --check finds no overlap and no text too big for its box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

namespace fs = std::filesystem;
using te::testing::ChildProcess;

namespace {

// Every language at every phone size passes the check.
constexpr bool kScreensFixedYet = true;

// Combined with the sizes below, these eight languages give 24 separate runs of the game in the
// check test, so each new entry adds a run per size.
const char* const kLanguages[] = {"en", "ru", "ko", "ja", "es", "de", "zh-Hans", "zh-Hant"};
const char* const kSizes[] = {"540x960", "540x1170", "390x844"};

// Exceptions are switched off in the parser, so a missing or malformed file yields a discarded
// value. The caller has to test is_object() before reading fields.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(Screens, DrawsEveryScreenAndListsItsTextsWithTheirBoxes) {
    te::testing::TempDir dir;
    // Starts as a failure, so a run that never sets the code cannot pass for a success.
    int code = -1;
    const std::string out = ChildProcess::output(
        te::testing::gameProcess({"screens", "--language", "de", "--size", "390x844", "--out", dir.str()}),
        code);
    ASSERT_EQ(code, 0) << out;
    const nlohmann::json doc = readJson(dir / "screens.json");
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["width"], 390);
    EXPECT_EQ(doc["height"], 844);
    bool play = false;
    int texts = 0;
    for (const auto& s : doc["screens"]) {
        const std::string file = s["file"];
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::file_size(dir / file) > 1000);  // a real picture, not an empty one
        play = play || file.find("play") != std::string::npos;
        for (const auto& e : s["elements"]) {
            const auto& r = e["rect"];
            EXPECT_GE(r["x"].get<double>(), 0);
            // Half a unit of slack past the width of 390: a right edge at 390.4 passes and one at
            // 391 fails. Vertical positions are not checked here.
            EXPECT_LE(r["x"].get<double>() + r["w"].get<double>(), 390.5);
            if (e["kind"] == "text") {
                ++texts;
                EXPECT_FALSE(e["text"].get<std::string>().empty());
                EXPECT_TRUE(e["fits"].is_boolean());
            }
        }
    }
    EXPECT_TRUE(play);
    // These are lower bounds, so new screens and texts can be added without touching the test,
    // while a drop below 19 screens fails it.
    EXPECT_GE(doc["screens"].size(), 19u);
    EXPECT_GT(texts, 50);
}

TEST(Screens, EveryLanguageAtEveryPhoneSizeHasNoOverlapsAndEveryTextFits) {
    if (!kScreensFixedYet) GTEST_SKIP() << "the screens' layout and translation fixes are not in yet";
    for (const char* lang : kLanguages)
        for (const char* size : kSizes) {
            SCOPED_TRACE(std::string(lang) + " " + size);
            // Each combination gets its own directory, so no run can find pictures or lists left
            // by the one before.
            te::testing::TempDir dir;
            int code = -1;
            const std::string out =
                ChildProcess::output(te::testing::gameProcess({"screens", "--check", "--language", lang,
                                                               "--size", size, "--out", dir.str()}),
                                     code);
            // With --check the exit code carries the verdict; the output is attached so that a
            // failure shows what the run printed.
            EXPECT_EQ(code, 0) << out;
        }
}
