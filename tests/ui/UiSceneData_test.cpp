/*
 * Checks how the look of the UI is read from JSON. The parse tests feed text straight in and
 * compare error messages or the values that result. The load tests use folders on disk, first the
 * shipped assets and then a temporary folder where files are left out on purpose. In both, a
 * failure must name the file and, where one is at fault, the key and its value.
 */
#include "ui/UiSceneData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "support/TempDir.h"

using namespace tessera;

using tessera::UiSceneData;

TEST(UiSceneData, BadValuesNameTheFileTheKeyTheValueAndWhatIsExpected) {
    // Each row holds a JSON text and the beginning of the message it must give. The 1e308 row is a
    // valid double but would overflow to infinity as a float, so the range check has to report the
    // number as it was written.
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    } cases[] = {
        {"not json", "{", "ui.json: is not valid JSON"},
        {"colour", R"({"colors": {"accent": "orange"}})",
         "ui.json: colors.accent = \"orange\": expected a colour of six or eight hexadecimal digits"},
        {"wrong type", R"({"layout": {"hudTop": "high"}})",
         "ui.json: layout.hudTop = \"high\": expected a number from 30 to 400"},
        {"unknown key", R"({"texts": {"titel": "X"}})",
         "ui.json: texts.titel: is not a known key; expected one of"},
        {"unknown section", R"({"colours": {}})", "ui.json: colours: is not a known key"},
        {"empty title", R"({"texts": {"title": ""}})",
         "ui.json: texts.title = \"\": expected a text that is not empty"},
        {"range", R"({"timings": {"windowClose": -1}})",
         "ui.json: timings.windowClose = -1: expected a number from 0 to 5"},
        {"infinite as a float", R"({"sounds": {"music": {"volume": 1e308}}})",
         "ui.json: sounds.music.volume = 1e+308: expected a number from 0 to 1"},
        {"section type", R"({"layout": 3})", "ui.json: layout = 3: expected an object of keys and values"},
        {"sound outside the assets", R"({"sounds": {"music": {"file": "../../etc/passwd"}}})",
         "ui.json: sounds.music.file = \"../../etc/passwd\": expected a path inside the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = UiSceneData::parse(c.json, "ui.json");
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.value) << "no partly read data is handed out";
        // Only the beginning is compared, because some messages go on. The one for an unknown key,
        // for instance, continues after "expected one of".
        EXPECT_TRUE(r.error.message().starts_with(c.error)) << r.error.message();
    }
    // An empty hint is accepted here although an empty title is refused in the table above, so the
    // rule for empty text belongs to the key and not to texts as a whole.
    auto r = UiSceneData::parse(R"({"texts": {"next": "GO", "hint": ""}, "colors": {"good": "00FF00"}})",
                                "ui.json");
    ASSERT_TRUE(r) << r.error.message();
    EXPECT_EQ(r.value->texts.next, "GO");
    EXPECT_EQ(r.value->texts.hint, "") << "the hint may be switched off";
    EXPECT_EQ(r.value->texts.title, "TESSERA") << "a missing key keeps the shipped look";
    // Six digits are read as red, green and blue pairs: the middle FF is 255 / 255 = 1.
    EXPECT_FLOAT_EQ(r.value->colors.good.g, 1.0f);
}

TEST(UiSceneData, TheShippedFileAndSoundsLoadAndAMissingOneIsNamed) {
    // Reads the real assets from the source tree, so a mistake in the shipped ui.json or in one of
    // its sounds fails here.
    const std::string assets = std::string(TESSERA_SOURCE_DIR) + "/assets";
    auto d = UiSceneData::load(assets);
    ASSERT_TRUE(d) << d.error.message();
    for (const auto* s : {&d.value->click, &d.value->error, &d.value->newCharacter, &d.value->levelComplete,
                          &d.value->music}) {
        ASSERT_TRUE(s->clip) << s->file;
        // The sounds in this loop must all be 22050 Hz mono. A replacement in another format
        // breaks the test even if it plays well.
        EXPECT_EQ(s->clip->sampleRate(), 22050);
        EXPECT_EQ(s->clip->channels(), 1);
    }
    EXPECT_GT(d.value->music.clip->length(), 5.0f);

    te::testing::TempDir dir;
    // Creates the data folder but no ui.json in it, so that the missing file is the only thing
    // wrong.
    std::filesystem::create_directories(dir / "data");
    auto none = UiSceneData::load(dir.str());
    EXPECT_EQ(none.error.message(), (dir / "data" / "ui.json").string() + ": cannot be read");

    { std::ofstream(dir / "data" / "ui.json") << R"({"sounds": {"click": {"file": "sounds/none.wav"}}})"; }
    // The stream above is a temporary, destroyed at the end of its statement. That writes the text
    // out and closes the file before load opens it.
    auto noSound = UiSceneData::load(dir.str());
    ASSERT_FALSE(noSound);
    EXPECT_TRUE(noSound.error.message().starts_with(
        (dir / "data" / "ui.json").string() + ": sounds.click.file = \"sounds/none.wav\": cannot be loaded"))
        << noSound.error.message();

    // A sound that comes after the start (the page's second download) is not missing: its clip waits.
    const UiSceneData defaults;
    // The temporary folder holds no sound files at all, so the other sounds, which keep their
    // default paths, must be listed as late too. One left out would make load fail as the click
    // sound did above. The default click path is not needed, since the JSON replaces it.
    std::set<std::string> late = {"sounds/none.wav"};
    for (const auto* s : {&defaults.error, &defaults.shopSwipe, &defaults.newCharacter,
                          &defaults.levelComplete, &defaults.pictureDone, &defaults.music})
        late.insert(s->file);
    auto later = UiSceneData::load(dir.str(), te::LateFiles::of(late));
    ASSERT_TRUE(later) << later.error.message();
    ASSERT_TRUE(later.value->click.clip);
    // The clip object exists from the start but is not ready, so code that plays it has to tell a
    // waiting clip from a loaded one.
    EXPECT_FALSE(later.value->click.clip->ready());
}
