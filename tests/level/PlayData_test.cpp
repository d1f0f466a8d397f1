/*
 * Checks how PlayData reads its JSON, from the shipped file through load and from literals through
 * parse. A result carries a value or an error, and the tests cover both sides: keys left out keep
 * the defaults of the structs, while a bad key or value gives no data at all, just a message with
 * the file, the key's path, the value and what was expected.
 */
#include "level/PlayData.h"

#include <gtest/gtest.h>

using namespace tessera;

using tessera::PlayData;

TEST(PlayData, TheShippedFileLoadsAndMissingKeysKeepTheDefaults) {
    auto shipped = PlayData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/play.json");
    ASSERT_TRUE(shipped) << shipped.error.message();
    EXPECT_EQ(shipped.value->scooper.size, te::Vector3(2.6f, 0.6f, 1.1f));
    EXPECT_EQ(shipped.value->themes.size(), 6u);
    EXPECT_EQ(shipped.value->OuterGradients.size(), 5u);

    auto partial = PlayData::parse(
        R"({"scooper": {"mass": 2}, "theme": {"themes": [{"fogColor": "000000"}]}})", "play.json");
    ASSERT_TRUE(partial) << partial.error.message();
    EXPECT_FLOAT_EQ(partial.value->scooper.mass, 2);
    EXPECT_FLOAT_EQ(partial.value->scooper.drag, PlayData{}.scooper.drag);
    // The list has as many palettes as the file gives; keys missing inside an entry come from a
    // plain Theme.
    ASSERT_EQ(partial.value->themes.size(), 1u);
    EXPECT_EQ(partial.value->themes[0].fogColor, te::Color::black());
    EXPECT_EQ(partial.value->themes[0].movingCubeColor, ThemeManager::Theme{}.movingCubeColor);
}

TEST(PlayData, BadValuesNameTheFileTheKeyTheValueAndWhatIsExpected) {
    // In the first vector case 1e308 fits a double but would be infinite as a float; the message
    // can still show 1e+308 because the check sees the wider number.
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    } cases[] = {
        {"not JSON", R"({"scooper": )", "play.json: is not valid JSON"},
        {"vector component infinite as a float", R"({"scooper": {"size": [1e308, 0.6, 1.1]}})",
         "play.json: scooper.size[0] = 1e+308: expected a number from 0.01 to 100"},
        {"vector side zero", R"({"scooper": {"size": [2, 0, 1]}})",
         "play.json: scooper.size[1] = 0: expected a number from 0.01 to 100"},
        {"vector shape", R"({"scooper": {"position": [0, 1]}})",
         "play.json: scooper.position = [0,1]: expected a list of 3 numbers, each a number from -1000 to "
         "1000"},
        {"wrong type", R"({"scooper": {"mass": "heavy"}})",
         "play.json: scooper.mass = \"heavy\": expected a number from 0.001 to 1000000"},
        {"out of range", R"({"looseCube": {"size": 1.5}})",
         "play.json: looseCube.size = 1.5: expected a number from 0.1 to 1"},
        {"colour", R"({"player": {"flashColor": "white"}})",
         "play.json: player.flashColor = \"white\": expected a colour of six or eight hexadecimal digits"},
        {"empty palette list", R"({"theme": {"themes": []}})",
         "play.json: theme.themes = []: expected a list of at least 1 entry"},
        {"palette entry",
         R"({"theme": {"OuterGradients": [{"TopColor": "FFFFFF"}, {"TopColour": "FFFFFF"}]}})",
         "play.json: theme.OuterGradients[1].TopColour: is not a known key; expected one of TopColor, "
         "MiddleColor, BottomColor"},
        {"unknown key", R"({"joystick": {"radius": 10}})",
         "play.json: joystick.radius: is not a known key; expected one of global_radius"},
        {"unknown section", R"({"camera": {}})", "play.json: camera: is not a known key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = PlayData::parse(c.json, "play.json");
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.value) << "no partly read data is handed out";
        // The expected text is compared as a prefix, so a message may go on after it, as may the
        // one for an unknown section.
        EXPECT_TRUE(r.error.message().starts_with(c.error)) << r.error.message();
    }
    // A file that cannot be read comes back through the same error result, with the path given to
    // load in front.
    EXPECT_EQ(PlayData::load("/nonexistent/play.json").error.message(),
              "/nonexistent/play.json: cannot be read");
}
