/*
 * Checks how level tuning and the picture catalogue are read: from JSON text, from a folder of PNG
 * files and from the assets the game ships. Defaults are tested on the parser alone, while bad
 * values go through LevelCatalog::LoadForGame, so that the file path in the message and the
 * caller's kept data are tested too. A load reports through a bool and a list of error texts, and
 * the tests count those texts as well as read them. The shipped assets are then checked for
 * picture sizes and for how the number of holes grows along the play order.
 */
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/LevelCatalog.h"
#include "support/TempDir.h"

using namespace tessera;

namespace {

// The play order is the reverse of catalogue order, so a parser that ignored levelList and fell
// back to 0, 1 would fail the first test.
const std::string kMinimal = R"({"finalPathList": ["a.png", "b.png"], "levelList": [1, 0]})";

TEST(LevelData, DefaultsFillWhatTheFileLeavesOut) {
    auto d = LevelData::parse(kMinimal, "level.json");
    ASSERT_TRUE(d) << d.error.message();
    EXPECT_EQ(d.value->levelList, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(d.value->solidCubeScale, 1.01f);
    EXPECT_FLOAT_EQ(d.value->emptyCubeScale, 0.92f);
    EXPECT_FLOAT_EQ(d.value->LeftMargin, 2);
    d = LevelData::parse(R"({"finalPathList": ["a.png", "b.png"]})", "level.json");
    ASSERT_TRUE(d) << d.error.message();
    EXPECT_EQ(d.value->levelList, (std::vector<int>{0, 1}));  // no play order: catalogue order
}

// Each bad file stops the game's load with one message and leaves the data it held before.
TEST(LevelData, BadValuesNameFileKeyValueAndExpectationAndKeepTheOldData) {
    // Some limits depend on other fields: one path allows only index 0, two paths need two order
    // entries, and a gridLineWidth of 4 fails at 8 pixels because it must be below 8 / 2. 1e308 is
    // finite as a double but overflows a float, and the message must still show 1e+308 rather than
    // infinity.
    struct Case {
        const char* name;
        const char* json;
        const char* message;  // after "<file>: "
    } cases[] = {
        {"not an object", "[1, 2]", "expected one JSON object"},
        {"not JSON", "{", "is not valid JSON"},
        {"missing catalogue", "{}", "finalPathList: is missing; expected a list of picture paths"},
        {"empty catalogue", R"({"finalPathList": []})",
         "finalPathList = []: expected a list of at least 1 entry"},
        {"wrong type in a list", R"({"finalPathList": ["a.png", 3]})",
         "finalPathList[1] = 3: expected a text that is not empty"},
        {"index out of range", R"({"finalPathList": ["a.png"], "levelList": [1]})",
         "levelList[0] = 1: expected a whole number from 0 to 0"},
        {"order too short", R"({"finalPathList": ["a.png", "b.png"], "levelList": [0]})",
         "levelList = [0]: expected a list of 2 entries"},
        {"scale out of range", R"({"finalPathList": ["a.png"], "cubeScale": 0})",
         "cubeScale = 0: expected a number from 0.01 to 10"},
        {"wrong type", R"({"finalPathList": ["a.png"], "cubeScale": "big"})",
         "cubeScale = \"big\": expected a number from 0.01 to 10"},
        {"flag", R"({"finalPathList": ["a.png"], "isForceFlip": 1})",
         "isForceFlip = 1: expected true or false"},
        {"colour", R"({"finalPathList": ["a.png"], "solidColor": "#ffffff"})",
         "solidColor = \"#ffffff\": expected a colour"},
        {"vector length", R"({"finalPathList": ["a.png"], "heapParentPosition": [0, 1]})",
         "heapParentPosition = [0,1]: expected a list of 3 numbers"},
        {"vector component infinite as a float",
         R"({"finalPathList": ["a.png"], "cameraPosition": [0, 1e308, 0]})",
         "cameraPosition[1] = 1e+308: expected a number from -10000 to 10000"},
        {"rule across fields", R"({"finalPathList": ["a.png"], "gridTexturePixels": 8, "gridLineWidth": 4})",
         "gridLineWidth = 4: expected less than half of gridTexturePixels (8)"},
        {"field of view", R"({"finalPathList": ["a.png"], "Higher_Aspect_FOV": 200})",
         "Higher_Aspect_FOV = 200: expected a number from 1 to 179"},
        {"unknown key", R"({"finalPathList": ["a.png"], "cubeScael": 1})", "cubeScael: is not a known key"},
    };
    te::testing::TempDir assets;
    std::filesystem::create_directories(assets / "data");
    // Used both to write each case and as the prefix its error must start with; LoadForGame itself
    // is given only the assets root.
    const std::string file = (assets / "data" / "level.json").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(file) << c.json; }
        // Opening the file again drops the previous case's text, and the temporary stream closes
        // at the end of its statement, so the load below sees exactly this case's JSON.
        LevelData data;
        // Markers for the old data: in the scale case, a load that filled the record before
        // finishing its checks would leave a.png here instead of kept.png.
        data.cubeScale = 3;
        data.finalPathList = {"kept.png"};
        LevelCatalog cat;
        std::vector<std::string> errors;
        EXPECT_FALSE(LevelCatalog::LoadForGame(assets.str(), "", data, cat, errors));
        ASSERT_EQ(errors.size(), 1u);
        // A prefix match, so a message may go on with further detail after the expected part.
        EXPECT_TRUE(errors[0].starts_with(file + ": " + c.message)) << errors[0];
        EXPECT_FLOAT_EQ(data.cubeScale, 3);
        EXPECT_EQ(data.finalPathList, std::vector<std::string>{"kept.png"});
    }
}

// The files are copied in the order b, a, c, so sorted paths can't come from the order of
// creation. The upper-case .PNG must be taken as a picture and the text file passed over without
// an error.
TEST(LevelCatalog, FolderCatalogueIsFileNameOrderAndReportsEveryBadPicture) {
    te::testing::TempDir dir;
    const std::string src = std::string(TESSERA_SOURCE_DIR) + "/tests/data/";
    std::filesystem::copy_file(src + "two_by_two.png", dir.str() + "/b.png");
    std::filesystem::copy_file(src + "one_red.png", dir.str() + "/a.png");
    std::filesystem::copy_file(src + "palette.png", dir.str() + "/c.PNG");
    { std::ofstream(dir.str() + "/notes.txt") << "not a picture"; }
    LevelCatalog cat;
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelCatalog::FromDirectory(dir.str(), cat, errors)) << errors[0];
    ASSERT_EQ(cat.finalPathList.size(), 3u);
    EXPECT_NE(cat.finalPathList[0].find("a.png"), std::string::npos);
    EXPECT_NE(cat.finalPathList[2].find("c.PNG"), std::string::npos);
    EXPECT_EQ(cat.levelList, (std::vector<int>{0, 1, 2}));
    // Index 1 is b.png, the copy of the two-pixel-wide picture, which ties the sorted path to the
    // right decoded image.
    EXPECT_EQ(cat.picture(cat.finalPathList[1])->width, 2);

    // Two different faults at once, one file that can't be decoded and one with nothing opaque:
    // the scan must go on after the first, and the three good pictures don't save the result.
    std::filesystem::copy_file(src + "broken.png", dir.str() + "/d.png");
    std::filesystem::copy_file(src + "all_clear.png", dir.str() + "/e.png");
    errors.clear();
    EXPECT_FALSE(LevelCatalog::FromDirectory(dir.str(), cat, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("d.png"), std::string::npos);
    EXPECT_NE(errors[1].find("e.png: has no opaque pixel"), std::string::npos);

    errors.clear();
    EXPECT_FALSE(LevelCatalog::FromDirectory(dir.str() + "/missing", cat, errors));
    EXPECT_EQ(errors.size(), 1u);
}

TEST(LevelCatalog, ShippedCatalogueLoadsAndStartsEasy) {
    const std::string assets = std::string(TESSERA_SOURCE_DIR) + "/assets";
    LevelData data;
    LevelCatalog cat;
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelCatalog::LoadForGame(assets, "", data, cat, errors)) << errors[0];
    EXPECT_GE(cat.pictures.size(), 30u);
    // The order starts with the shortest board and grows on the whole; the small motifs drawn as
    // wide outlines step out of a strict hole-count order.
    int translucent = 0, firstHoles = -1, earlyHoles = 0, lateHoles = 0;
    // Integer division: with an odd count the middle level falls in the late half, for example 31
    // levels split into 15 early and 16 late.
    const size_t half = cat.levelList.size() / 2;
    for (size_t k = 0; k < cat.levelList.size(); ++k) {
        // levelList holds catalogue indices, and pictures and finalPathList share that index, so
        // the trace names the file of the picture being checked.
        const int index = cat.levelList[k];
        const LevelPicture& p = cat.pictures[static_cast<size_t>(index)];
        SCOPED_TRACE(cat.finalPathList[static_cast<size_t>(index)]);
        EXPECT_GE(std::min(p.width, p.height), 8);
        EXPECT_LE(std::max(p.width, p.height), 32);
        // -1 means no level seen yet. The first level in play order sets the floor, and no later
        // level may have fewer holes.
        if (firstHoles < 0) firstHoles = p.OpaqueCount();
        EXPECT_GE(p.OpaqueCount(), firstHoles);
        (k < half ? earlyHoles : lateHoles) += p.OpaqueCount();
        // True once a pixel's alpha lies strictly between 0 and 1; the bool then adds 0 or 1, so
        // translucent counts pictures, not pixels.
        bool faint = false;
        for (const auto& c : p.pixels) faint = faint || (c.a > 0 && c.a < 1);
        translucent += faint;
    }
    EXPECT_GE(translucent, 3);
    EXPECT_GT(lateHoles, earlyHoles);
}

}  // namespace
