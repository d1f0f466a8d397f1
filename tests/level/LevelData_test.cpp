#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/LevelCatalog.h"
#include "support/TempDir.h"

namespace {

const std::string kMinimal = R"({"finalPathList": ["a.png", "b.png"], "levelList": [1, 0]})";

TEST(LevelData, DefaultsFillWhatTheFileLeavesOut) {
    LevelData d;
    std::string error;
    ASSERT_TRUE(LevelData::Parse(kMinimal, "level.json", d, error)) << error;
    EXPECT_EQ(d.levelList, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(d.solidCubeScale, 1.01f);
    EXPECT_FLOAT_EQ(d.emptyCubeScale, 0.92f);
    EXPECT_FLOAT_EQ(d.LeftMargin, 2);
    ASSERT_TRUE(LevelData::Parse(R"({"finalPathList": ["a.png", "b.png"]})", "level.json", d, error));
    EXPECT_EQ(d.levelList, (std::vector<int>{0, 1}));  // no play order: catalogue order
}

TEST(LevelData, BadValuesNameFileKeyAndProblemAndKeepTheOldData) {
    struct Case {
        const char* json;
        const char* key;
    } cases[] = {
        {"[1, 2]", "one JSON object"},
        {"{", "not valid JSON"},
        {"{}", "finalPathList"},
        {R"({"finalPathList": []})", "finalPathList"},
        {R"({"finalPathList": ["a.png", 3]})", "finalPathList: entry 1"},
        {R"({"finalPathList": ["a.png"], "levelList": [1]})", "levelList: entry 0"},
        {R"({"finalPathList": ["a.png", "b.png"], "levelList": [0]})", "levelList: must have as many"},
        {R"({"finalPathList": ["a.png"], "cubeScale": 0})", "cubeScale"},
        {R"({"finalPathList": ["a.png"], "cubeScale": "big"})", "cubeScale: must be a number"},
        {R"({"finalPathList": ["a.png"], "isForceFlip": 1})", "isForceFlip"},
        {R"({"finalPathList": ["a.png"], "solidColor": "#ffffff"})", "solidColor"},
        {R"({"finalPathList": ["a.png"], "heapParentPosition": [0, 1]})", "heapParentPosition"},
        {R"({"finalPathList": ["a.png"], "gridTexturePixels": 8, "gridLineWidth": 4})", "gridLineWidth"},
        {R"({"finalPathList": ["a.png"], "Higher_Aspect_FOV": 200})", "Higher_Aspect_FOV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        LevelData d;
        d.cubeScale = 3;
        std::string error;
        EXPECT_FALSE(LevelData::Parse(c.json, "data/level.json", d, error));
        EXPECT_EQ(error.rfind("data/level.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_FLOAT_EQ(d.cubeScale, 3);
    }
}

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
    EXPECT_EQ(cat.picture(cat.finalPathList[1])->width, 2);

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
    int translucent = 0, previousHoles = 0;
    for (int index : cat.levelList) {
        const LevelPicture& p = cat.pictures[static_cast<size_t>(index)];
        SCOPED_TRACE(cat.finalPathList[static_cast<size_t>(index)]);
        EXPECT_GE(std::min(p.width, p.height), 8);
        EXPECT_LE(std::max(p.width, p.height), 32);
        EXPECT_GE(p.OpaqueCount(), previousHoles);  // play order grows
        previousHoles = p.OpaqueCount();
        bool faint = false;
        for (const auto& c : p.pixels) faint = faint || (c.a > 0 && c.a < 1);
        translucent += faint;
    }
    EXPECT_GE(translucent, 3);
}

}  // namespace
