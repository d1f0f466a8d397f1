/*
 * Reads the shipped collection and settings files, and several broken texts, through
 * CollectionData. A result tests true only when it holds a value; otherwise its error names the
 * file and the key. A vehicle's position in the list is its index for the default selection and
 * for the carousel entries in the settings file, so adding, moving or repricing a vehicle means
 * changing both files together.
 */
#include "collection/CollectionData.h"

#include <gtest/gtest.h>

#include "settings/SettingsData.h"

using namespace tessera;

namespace {
const std::string kAssets = std::string(TESSERA_SOURCE_DIR) + "/assets";
}

TEST(CollectionData, TheShippedFileReadsAndItsRulesMakeAProgression) {
    auto d = CollectionData::Load(kAssets + "/data/collection.json");
    ASSERT_TRUE(d) << d.error.message();
    const auto& v = d.value->vehicles;
    // At least 48 entries are needed before v[47] can be read below.
    ASSERT_GE(v.size(), 48u);
    EXPECT_EQ(d.value->DEFAULT_CHAR_INDEX, 47);
    EXPECT_EQ(v[47].unlock, ch_element::UNLOCKTYPE::FREE) << "the default selection is owned";
    // firstLevel starts far above the limit of 5, so a file without any DISTANCE vehicle fails the
    // check instead of passing it unnoticed.
    int free = 0, retention = 0, coins = 0, firstLevel = 1000;
    for (const auto& t : v) {
        free += t.unlock == ch_element::UNLOCKTYPE::FREE;
        retention += t.unlock == ch_element::UNLOCKTYPE::RETENTION;
        coins += t.unlock == ch_element::UNLOCKTYPE::COINS;
        if (t.unlock == ch_element::UNLOCKTYPE::DISTANCE) firstLevel = std::min(firstLevel, static_cast<int>(t.level));
        if (t.unlock == ch_element::UNLOCKTYPE::VIDEOS) EXPECT_TRUE(t.videos >= 2 && t.videos <= 5) << t.model;
    }
    EXPECT_GE(free, 2);
    EXPECT_LE(firstLevel, 5);
    EXPECT_GE(retention, 3);
    EXPECT_GE(coins, 2);
}

TEST(CollectionData, TheSettingsFileGivesTheCarouselTheSameRulesAsTheTiles) {
    auto d = CollectionData::Load(kAssets + "/data/collection.json");
    auto s = SettingsData::load(kAssets + "/data/settings.json");
    ASSERT_TRUE(d && s);
    const auto& chars = *s.value->VARIABLE.characters;
    ASSERT_EQ(chars.size(), d.value->vehicles.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& t = d.value->vehicles[i];
        EXPECT_EQ(chars[i].TYPE, CollectionData::CarouselType(t.unlock));
        // An amount is carried only for its own unlock type: a coin vehicle must have 0 videos
        // here, and a video vehicle 0 coins.
        EXPECT_EQ(chars[i].VIDEO_R, t.unlock == ch_element::UNLOCKTYPE::VIDEOS ? t.videos : 0);
        EXPECT_EQ(chars[i].COIN_R, t.unlock == ch_element::UNLOCKTYPE::COINS ? t.coins : 0);
    }
    // The tiles and the carousel have separate enums, and the level rule is called DISTANCE in one
    // and SOCIAL in the other.
    EXPECT_EQ(CollectionData::CarouselType(ch_element::UNLOCKTYPE::DISTANCE), UNLOCKTYPE::SOCIAL);
    EXPECT_EQ(CollectionData::CarouselType(ch_element::UNLOCKTYPE::FREE), UNLOCKTYPE::FREE);
    EXPECT_EQ(CollectionData::CarouselType(ch_element::UNLOCKTYPE::RETENTION), UNLOCKTYPE::RETENTION);
}

TEST(CollectionData, BadValuesNameTheFileAndTheKey) {
    // The fragment closes the vehicle list and leaves the Character_cls_New object open, so the
    // text joined after it has to begin with the closing brace.
    const std::string ok = R"({"model": "dozer", "unlock": "FREE"}], "Character_cls_New": {"DEFAULT_CHAR_INDEX": 0)";
    struct Case {
        std::string text, where;
    };
    // Among the cases are unlock types without their amount, an unknown key, and index 3 with only
    // one vehicle in the list.
    for (const Case& c : std::vector<Case>{
             {R"({"vehicles": [{"model": "dozer", "unlock": "MAYBE"}], "themes": [{"name": "D"}]})", "vehicles[0].unlock"},
             {R"({"vehicles": [{"model": "dozer", "unlock": "VIDEOS"}], "themes": [{"name": "D"}]})", "vehicles[0].videos"},
             {R"({"vehicles": [{"model": "dozer", "unlock": "DISTANCE"}], "themes": [{"name": "D"}]})", "vehicles[0].level"},
             {R"({"vehicles": [)" + ok + R"(}, "themes": [{"name": "D"}], "colour": 1})", "colour"},
             {R"({"vehicles": [{"model": "dozer"}], "themes": [{"name": "D"}], "Character_cls_New": {"DEFAULT_CHAR_INDEX": 3}})",
              "Character_cls_New.DEFAULT_CHAR_INDEX"},
             {R"({"vehicles": [], "themes": [{"name": "D"}]})", "vehicles"},
             {R"({"vehicles": [)" + ok + R"(}, "themes": [{"name": "D", "top": "12345"}]})", "themes[0].top"},
         }) {
        SCOPED_TRACE(c.text);
        // Parse reads the text it is given; the name serves to label the error, so no such file is
        // needed.
        auto r = CollectionData::Parse(c.text, "c.json");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error.file, "c.json");
        EXPECT_EQ(r.error.key, c.where) << r.error.message();
    }
}
