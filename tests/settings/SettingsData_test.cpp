/*
 * Checks the path of the settings JSON from text to a running scene. SettingsData::parse and load
 * either give a complete value or an error that names the file, the key and the bad value; applyTo
 * and SettingsWiring then hand the value to components on an object that is still inactive.
 * Another test compares the default and shipped tuning values with the bounds declared for each
 * record field. The last test activates the whole set and looks at the session count, the check
 * keys and the announcement, so it begins with wiped preferences.
 */
#include "settings/SettingsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cli/SettingsCommands.h"
#include "app/run/AppOptions.h"
#include "app/scene/SettingsWiring.h"
#include "engine/core/SceneRunner.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

using namespace tessera;

TEST(SettingsData, TheShippedFileLoadsAndGivesTheSceneItsValues) {
    auto d = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    ASSERT_TRUE(d) << d.error.message();
    const SettingsData& s = *d.value;
    EXPECT_EQ(s.projectname, "gorvixDemo");
    EXPECT_TRUE(s.dmain.ends_with("/GameManager/XmlResponse/"));
    EXPECT_FALSE(s.isServerEnabled);
    // Both lists are optional, so their presence is asserted before they are dereferenced. The
    // size check likewise comes before entry 3 is read.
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
    // Filled before activation, since the file name and server path checked below are built from
    // these values: the project name is followed by a fixed ending, and the server path is the
    // address plus that file name.
    s.applyTo(x);
    go.setActive(true);
    EXPECT_EQ(x.filename, "gorvixDemo_XML_CONSTANTS_Android.xml");
    EXPECT_EQ(x.serverpath, s.dmain + x.filename);
    // The whole record is compared, so activating the component must not alter any tuning value on
    // its own.
    EXPECT_EQ(x.VARIABLE, s.VARIABLE);
}

TEST(SettingsData, MissingKeysKeepDefaultsAndBadOnesNameFileKeyAndValueAndKeepTheOldData) {
    // An empty object is valid input: each key is optional and falls back to its built-in value.
    auto empty = SettingsData::parse("{}", "s.json");
    ASSERT_TRUE(empty) << empty.error.message();
    EXPECT_EQ(empty.value->VARIABLE, CONSTATNS{});
    EXPECT_EQ(empty.value->checkKeys, Stats::kDefaultCheckKeys);

    // The cases range from broken JSON through wrong types, values out of range, unknown keys and
    // names, to lists of the wrong length. Three upgrades are refused because at least four are
    // required, and a check key of seven characters is refused because exactly eight are.
    struct Case {
        const char* json;
        const char* message;  // after "<file>: "
    } cases[] = {
        {"[", "is not valid JSON"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"FUEL_BASE": "abc"}}})",
         "XML_CONSTANTS.VARIABLE.FUEL_BASE = \"abc\": expected a number from 0 to 1000000000"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"HIT_FEEDBACK": 1.5}}})",
         "XML_CONSTANTS.VARIABLE.HIT_FEEDBACK = 1.5: expected a whole number from -1000 to 1000"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"MIN_CUBE_MAGNETISM": -2147483648}}})",
         "XML_CONSTANTS.VARIABLE.MIN_CUBE_MAGNETISM = -2147483648: expected a whole number from 0 to "
         "1000000000"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"TIMESTEP": 1e308}}})",
         "XML_CONSTANTS.VARIABLE.TIMESTEP = 1e+308: expected a number from 0.0001 to 1"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"FUEL_BSAE": 1}}})",
         "XML_CONSTANTS.VARIABLE.FUEL_BSAE: is not a known key; expected one of FUEL_BASE,"},
        {R"({"XML_CONSTANTS": {"_DISABLE_MODE": "SOMETIMES"}})",
         "XML_CONSTANTS._DISABLE_MODE = \"SOMETIMES\": expected one of NONE, EDITOR, MOBILE, GLOBAL"},
        {R"({"XML_CONSTANTS": {"dmain": "ftp://x/GameManager/XmlResponse/"}})",
         "XML_CONSTANTS.dmain = \"ftp://x/GameManager/XmlResponse/\": expected an http:// or https:// "
         "address"},
        {R"({"XML_CONSTANTS": {"projectname": "../x"}})",
         "XML_CONSTANTS.projectname = \"../x\": expected a file name part"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"upgrades": [{}, {}, {}]}}})",
         "XML_CONSTANTS.VARIABLE.upgrades = [{},{},{}]: expected a list of at least 4 entries"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"upgrades": [{}, {}, {}, {"STARTING_COST": -5}]}}})",
         "XML_CONSTANTS.VARIABLE.upgrades[3].STARTING_COST = -5: expected a number from 0 to"},
        {R"({"XML_CONSTANTS": {"VARIABLE": {"characters": [{"TYPE": "MAYBE"}]}}})",
         "XML_CONSTANTS.VARIABLE.characters[0].TYPE = \"MAYBE\": expected one of COINS"},
        {R"({"Game_Manager": {"mode_game": 1}})",
         "Game_Manager.mode_game = 1: expected one of SINGLE_PLAYER"},
        {R"({"Stats": {"checkKeys": ["12345678", "12345678", "1234567", "12345678", "12345678"]}})",
         "Stats.checkKeys[2] = \"1234567\": expected a text of exactly 8 characters"},
        {R"({"Stats": {"checkKeys": ["12345678"]}})",
         "Stats.checkKeys = [\"12345678\"]: expected a list of 5 entries"},
        {R"({"Stats": {"TESTMODE": 1}})", "Stats.TESTMODE = 1: expected true or false"},
        {R"({"Extra": {}})", "Extra: is not a known key"},
    };
    // One folder serves all the cases; the same settings.json is overwritten for each of them.
    te::testing::TempDir assets;
    std::filesystem::create_directories(assets / "data");
    const std::string file = (assets / "data" / "settings.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = SettingsData::parse(c.json, "s.json");
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.value);
        EXPECT_TRUE(r.error.message().starts_with(std::string("s.json: ") + c.message)) << r.error.message();
        // Through the game's own load: the message names the file and the data held before stays.
        { std::ofstream(file) << c.json; }
        tessera::AppOptions options;
        options.assetsDir = assets.str();
        SettingsData held;
        // The values 7 and 42 are marks. If a failed load replaced or partly filled the data, they
        // would be gone afterwards.
        held.currentVersion = 7;
        held.VARIABLE.FUEL_BASE = 42;
        const std::string error = tessera::loadSettingsData(options, held);
        EXPECT_TRUE(error.starts_with(file + ": " + c.message)) << error;
        EXPECT_EQ(held.currentVersion, 7);
        EXPECT_EQ(held.VARIABLE.FUEL_BASE, 42);
    }
    // A file that can't be opened is reported with its path alone, since there is no key or value
    // to name.
    EXPECT_EQ(SettingsData::load("/nonexistent/settings.json").error.message(),
              "/nonexistent/settings.json: cannot be read");
}

TEST(SettingsData, EveryDefaultAndShippedTuningValueLiesWithinTheRecordsBounds) {
    const CONSTATNS defaults;
    auto shipped = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    ASSERT_TRUE(shipped) << shipped.error.message();
    const CONSTATNS* records[] = {&defaults, &shipped.value->VARIABLE};
    // Both records go through the same field table, so a new field is covered here as soon as the
    // table lists it.
    for (const CONSTATNS* c : records) {
        for (const CONSTATNS::Field& f : CONSTATNS::fields()) {
            SCOPED_TRACE(f.name);
            // Compares addresses and not contents: looking a name up must lead to the very range
            // held in the table. Boolean fields have no range, so the lookup gives null for them.
            ASSERT_EQ(CONSTATNS::rangeOf(f.name), f.type == CONSTATNS::FieldType::Bool ? nullptr : &f.range);
            if (f.type == CONSTATNS::FieldType::Float) {
                // The table holds pointers to members, and the field's type decides which one may
                // be used: f for a float, i for an int.
                EXPECT_TRUE(f.range.contains(c->*(f.f)));
            } else if (f.type == CONSTATNS::FieldType::Int) {
                EXPECT_TRUE(f.range.contains(c->*(f.i)));
            }
        }
    }
    // These names belong to the entries inside the lists, not to the record itself, so the loop
    // above doesn't reach them, but a lookup by name must still find their bounds.
    for (const char* entryField :
         {"ITEM_ID", "STARTING_COST", "PRICE_MULTIPLIER", "PRICE_POWER_FACTOR", "ID", "VIDEO_R", "COIN_R"})
        EXPECT_NE(CONSTATNS::rangeOf(entryField), nullptr) << entryField;
    EXPECT_EQ(CONSTATNS::rangeOf("NO_SUCH_FIELD"), nullptr);
}

TEST(SettingsData, StartUpWithTheShippedValuesCountsTheLaunchAndAnnouncesTheRecord) {
    te::PlayerPrefs::deleteAll();
    // Cleared so that the later hasKeys check proves that this start installed them, and not an
    // earlier test.
    te::CheckedPrefs::clearKeys();
    auto d = SettingsData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/settings.json");
    ASSERT_TRUE(d) << d.error.message();
    te::testing::TempDir data;
    te::SceneRunner runner;
    te::GameObject& active = runner.scene().createObject("Active");
    // An object that is already active is refused, because its components would start before they
    // were filled. The refusal leaves nothing behind, as the count of 0 shows.
    EXPECT_FALSE(tessera::SettingsWiring::addComponents(*d.value, active, data.str(), ""));
    EXPECT_EQ(active.components().size(), 0u);

    te::GameObject& go = runner.scene().createObject("Settings");
    go.setActive(false);
    ASSERT_TRUE(tessera::SettingsWiring::addComponents(*d.value, go, data.str(), data.str()));
    int notes = 0;
    // Subscribed before activation, so no announcement can be missed, however early it comes.
    XML_CONSTANTS::on_XML_Loaded += [&] { ++notes; };
    go.setActive(true);
    EXPECT_EQ(XML_CONSTANTS::instance->persistantPath,
              (data / "gorvixDemo_XML_CONSTANTS_Android.xml").string());
    // The preferences were wiped at the top, so this launch is the first one counted.
    EXPECT_EQ(Game_Manager::seassionCount, 1);
    EXPECT_TRUE(te::CheckedPrefs::hasKeys());
    EXPECT_EQ(Stats::LEVELS_TOTAL, 90);
    // A short run is enough for the record to be announced, and it must happen exactly once.
    runner.runFor(0.1f);
    EXPECT_EQ(notes, 1);
    te::PlayerPrefs::deleteAll();
    te::CheckedPrefs::clearKeys();
}
