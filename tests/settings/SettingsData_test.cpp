#include "settings/SettingsData.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

TEST(SettingsData, TheShippedFileLoadsAndGivesTheSceneItsValues) {
    auto d = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    ASSERT_TRUE(d) << d.error;
    const SettingsData& s = *d.value;
    EXPECT_EQ(s.projectname, "gorvixDemo");
    EXPECT_TRUE(s.dmain.ends_with("/GameManager/XmlResponse/"));
    EXPECT_FALSE(s.isServerEnabled);
    ASSERT_TRUE(s.VARIABLE.upgrades);
    EXPECT_GE(s.VARIABLE.upgrades->size(), 4u);
    EXPECT_EQ((*s.VARIABLE.upgrades)[3].Name, "speed");
    ASSERT_TRUE(s.VARIABLE.characters);
    EXPECT_FALSE(s.VARIABLE.characters->empty());
    for (const std::string& k : s.checkKeys) EXPECT_EQ(k.size(), 8u);

    te::SceneRunner runner;
    te::GameObject& go = runner.scene().createObject("Settings");
    go.setActive(false);
    auto& x = go.addComponent<XML_CONSTANTS>();
    s.applyTo(x);
    go.setActive(true);
    EXPECT_EQ(x.filename, "gorvixDemo_XML_CONSTANTS_Android.xml");
    EXPECT_EQ(x.serverpath, s.dmain + x.filename);
    EXPECT_EQ(x.VARIABLE, s.VARIABLE);
}

TEST(SettingsData, MissingKeysKeepDefaultsAndBadOnesNameFileAndKey) {
    auto empty = SettingsData::parse("{}", "s.json");
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_EQ(empty.value->VARIABLE, CONSTATNS{});
    EXPECT_EQ(empty.value->checkKeys, Stats::kDefaultCheckKeys);

    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"[", "s.json: is not valid JSON"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"FUEL_BASE": "abc"}}})",
         "s.json: key XML_CONSTANTS.VARIABLE.FUEL_BASE must be a number"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"HIT_FEEDBACK": 1.5}}})",
         "s.json: key XML_CONSTANTS.VARIABLE.HIT_FEEDBACK must be a whole number"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"FUEL_BSAE": 1}}})",
         "s.json: key XML_CONSTANTS.VARIABLE.FUEL_BSAE is not a known key"},
        {R"({"XML_CONSTANTS": {"_DISABLE_MODE": "SOMETIMES"}})",
         "s.json: key XML_CONSTANTS._DISABLE_MODE must be one of NONE, EDITOR, MOBILE, GLOBAL"},
        {R"({"XML_CONSTANTS": {"dmain": "ftp://x/GameManager/XmlResponse/"}})",
         "s.json: key XML_CONSTANTS.dmain must be an http:// or https:// address"},
        {R"({"XML_CONSTANTS": {"projectname": "../x"}})",
         "s.json: key XML_CONSTANTS.projectname must be a file name"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"upgrades": [{}, {}, {}]}}})",
         "s.json: key XML_CONSTANTS.VARIABLE.upgrades must hold at least 4 entries"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"characters": [{"TYPE": "MAYBE"}]}}})",
         "s.json: key XML_CONSTANTS.VARIABLE.characters[0].TYPE must be one of COINS"},
        {R"({"Game_Manager": {"mode_game": 1}})",
         "s.json: key Game_Manager.mode_game must be one of SINGLE_PLAYER"},
        {R"({"Stats": {"checkKeys": ["12345678", "12345678", "1234567", "12345678", "12345678"]}})",
         "s.json: key Stats.checkKeys[2] must be a text of exactly 8 characters"},
        {R"({"Stats": {"checkKeys": ["12345678"]}})",
         "s.json: key Stats.checkKeys must be a list of 5 texts"},
        {R"({"Stats": {"TESTMODE": 1}})", "s.json: key Stats.TESTMODE must be true or false"},
        {R"({"Extra": {}})", "s.json: key Extra is not a known key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = SettingsData::parse(c.json, "s.json");
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error.starts_with(c.message)) << r.error;
    }
    EXPECT_FALSE(SettingsData::load("/nonexistent/settings.json"));
}

TEST(SettingsData, StartUpWithTheShippedValuesCountsTheLaunchAndAnnouncesTheRecord) {
    te::PlayerPrefs::deleteAll();
    te::CheckedPrefs::clearKeys();
    auto d = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    ASSERT_TRUE(d) << d.error;
    te::testing::TempDir data;
    te::SceneRunner runner;
    te::GameObject& active = runner.scene().createObject("Active");
    EXPECT_FALSE(d.value->addComponents(active, data.str(), ""));
    EXPECT_EQ(active.components().size(), 0u);

    te::GameObject& go = runner.scene().createObject("Settings");
    go.setActive(false);
    ASSERT_TRUE(d.value->addComponents(go, data.str(), data.str()));
    int notes = 0;
    XML_CONSTANTS::on_XML_Loaded += [&] { ++notes; };
    go.setActive(true);
    EXPECT_EQ(XML_CONSTANTS::instance->persistantPath,
              (data / "gorvixDemo_XML_CONSTANTS_Android.xml").string());
    EXPECT_EQ(Game_Manager::seassionCount, 1);
    EXPECT_TRUE(te::CheckedPrefs::hasKeys());
    EXPECT_EQ(Stats::LEVELS_TOTAL, 90);
    runner.runFor(0.1f);
    EXPECT_EQ(notes, 1);
    te::PlayerPrefs::deleteAll();
    te::CheckedPrefs::clearKeys();
}
