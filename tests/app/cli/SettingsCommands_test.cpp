/*
 * Runs the settings and prefs commands through runTessera and judges them by exit code, output and
 * error text. Expected values come partly from literals and partly from loading the same
 * settings.json directly, so edits to that asset can require edits here. Files and stores live in
 * a temporary directory per test: the export feeds the check, and the prefs stores are written and
 * closed before the command reads them. The last test runs no command and calls loadSettingsData
 * on hand-made options instead.
 */
#include "app/cli/SettingsCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/RunTessera.h"
#include "app/cli/CommandLine.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/SettingsData.h"
#include "support/TempDir.h"

using namespace tessera;

namespace {

using app_test::CommandRun;
using app_test::runTessera;

// Built from the source directory the build passes in, not from the working directory, so both the
// commands and the direct loads read the same assets.
const std::string kAssets = std::string(TESSERA_SOURCE_DIR) + "/assets";

}  // namespace

TEST(SettingsCommands, ExportThenCheckGivesTheScenesValuesLineByLine) {
    te::testing::TempDir dir;
    const std::string file = (dir / "out.xml").string();
    CommandRun exported = runTessera({"settings", "export", file, "--assets", kAssets});
    ASSERT_EQ(exported.code, 0) << exported.err;

    CommandRun checked = runTessera({"settings", "check", file});
    ASSERT_EQ(checked.code, 0) << checked.err;
    auto scene = SettingsData::load(kAssets + "/data/settings.json");
    ASSERT_TRUE(scene);
    const CONSTATNS& c = scene.value->VARIABLE;
    // One line per field in declaration order, then the list entries.
    std::vector<std::string> lines;
    // Splits at newlines: "a\nb\n" gives "a" from 0 to 1, then "b" from 2 to 3, and the search
    // from 4 ends the loop. Text after the last newline is dropped, so a final line without one
    // would make the count below fall short.
    for (size_t at = 0, nl; (nl = checked.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(checked.out.substr(at, nl - at));
    const auto fields = CONSTATNS::fields();
    // Must stop the test on a mismatch, because the checks below index into lines. The sum also
    // shows that fields() does not count the two lists, whose entries follow the plain fields.
    ASSERT_EQ(lines.size(), fields.size() + c.upgrades->size() + c.characters->size());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(std::string(fields[i].name) + " = ")) << lines[i];
    EXPECT_EQ(lines[0], "FUEL_BASE = 100");
    EXPECT_EQ(lines[fields.size()],
              "upgrades[0] = ITEM_ID=0 STARTING_COST=100 PRICE_MULTIPLIER=1.5 PRICE_POWER_FACTOR=1.15");
    // List entries are numbered from 0, so a last index of 52 means 53 characters in the scene's
    // data.
    EXPECT_EQ(lines.back(), "characters[52] = ID=52 TYPE=VIDEOS VIDEO_R=5 COIN_R=0");
    EXPECT_NE(checked.out.find("TIMESTEP = 0.011\n"), std::string::npos);
    EXPECT_NE(checked.out.find("COIN_BEIZER_ENABLED = true\n"), std::string::npos);
}

TEST(SettingsCommands, CheckFailsWithOneMessageNamingFileElementAndText) {
    te::testing::TempDir dir;
    const std::string file = (dir / "bad.xml").string();
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the command opens it.
    std::ofstream(file)
        << "<CONSTATNS><characters><CHARACTERS><TYPE>MAYBE</TYPE></CHARACTERS></characters></CONSTATNS>";
    CommandRun r = runTessera({"settings", "check", file, "--data-dir", dir.str()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(file), std::string::npos);
    // The path in an error counts elements from 1, so the first CHARACTERS is [1], unlike the
    // listing of a good file, which starts at [0].
    EXPECT_NE(r.err.find("characters/CHARACTERS[1]/TYPE"), std::string::npos);
    EXPECT_NE(r.err.find("\"MAYBE\""), std::string::npos);
    // Exactly one newline means one message on one line, even though it names file, element and
    // text.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

    // A value outside its field's bounds is refused the same way, naming the element and the bounds.
    std::ofstream(file) << "<CONSTATNS><MIN_CUBE_MAGNETISM>-2147483648</MIN_CUBE_MAGNETISM></CONSTATNS>";
    r = runTessera({"settings", "check", file, "--data-dir", dir.str()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    // The value is the lowest 32-bit integer, so it is a whole number but lies below the bound of
    // 0. The comparison stops before the upper bound, which can change without breaking the test.
    EXPECT_NE(r.err.find(file + ": MIN_CUBE_MAGNETISM = \"-2147483648\": expected a whole number from 0 to"),
              std::string::npos)
        << r.err;

    // A file that does not exist and an export into folders that do not exist both end with code
    // 1; the command is not expected to create the folders.
    EXPECT_EQ(runTessera({"settings", "check", (dir / "none.xml").string()}).code, 1);
    EXPECT_EQ(
        runTessera({"settings", "export", (dir / "no" / "such" / "x.xml").string(), "--assets", kAssets})
            .code,
        1);
}

TEST(SettingsCommands, PrefsShowsEveryKeyWithItsStoreAndFailingChecks) {
    te::testing::TempDir dir;
    ASSERT_TRUE(te::PlayerPrefs::open(dir.str()).ok);
    auto scene = SettingsData::load(kAssets + "/data/settings.json");
    ASSERT_TRUE(scene);
    // The keys have to be in place before the checked writes below. They come from the same assets
    // the command is given, so its checks can match the values written here.
    te::CheckedPrefs::installKeys(scene.value->checkKeys);
    te::PlayerPrefs::setInt("seassionCount", 3);
    te::PlayerPrefs::setString("offlineCurrentTime", "638000000000000000");
    te::CheckedPrefs::setInt("LastUnlockedLevel", 12);
    te::CheckedPrefs::setFloat("interstitial_delay", 45.5f);
    // The checked write of 1 is followed by a plain write of 0 under the same key, so the stored
    // value no longer agrees with its check.
    te::CheckedPrefs::setInt("LevelLockStatus3", 1);
    te::PlayerPrefs::setInt("LevelLockStatus3", 0);  // tampered
    // Closing the store and clearing the keys leaves the command nothing to lean on but the data
    // directory and the assets.
    te::PlayerPrefs::close();
    te::CheckedPrefs::clearKeys();

    CommandRun r = runTessera({"prefs", "--data-dir", dir.str(), "--assets", kAssets});
    ASSERT_EQ(r.code, 0) << r.err;
    // The space after the key keeps LevelLockStatus3 from matching a longer name such as
    // LevelLockStatus30. An absent key gives an empty string, which then fails the comparisons
    // that use it.
    auto line = [&](const std::string& key) {
        const size_t at = r.out.find(key + " ");
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
    };
    // Splits on runs of spaces, so the column padding of the listing can change freely. For "a
    // int" it takes "a", skips to 3 and takes "int" up to the end.
    auto words = [](const std::string& l) {
        std::vector<std::string> w;
        for (size_t at = 0; at < l.size();) {
            const size_t b = l.find_first_not_of(' ', at);
            if (b == std::string::npos) break;
            const size_t e = l.find(' ', b);
            w.push_back(l.substr(b, e - b));
            at = e == std::string::npos ? l.size() : e;
        }
        return w;
    };
    EXPECT_EQ(words(line("seassionCount")),
              (std::vector<std::string>{"seassionCount", "engine", "int", "3"}));
    EXPECT_EQ(words(line("offlineCurrentTime")),
              (std::vector<std::string>{"offlineCurrentTime", "engine", "string", "638000000000000000"}));
    EXPECT_EQ(words(line("LastUnlockedLevel")),
              (std::vector<std::string>{"LastUnlockedLevel", "checked", "int", "12"}));
    // 45.5 has an exact binary form, so it can be compared as printed text without rounding
    // digits.
    EXPECT_EQ(words(line("interstitial_delay")),
              (std::vector<std::string>{"interstitial_delay", "checked", "float", "45.5"}));
    const std::string tampered = line("LevelLockStatus3");
    EXPECT_NE(tampered.find("checked"), std::string::npos);
    EXPECT_NE(tampered.find("check fails"), std::string::npos);
    EXPECT_EQ(tampered.find(" 0"), std::string::npos) << "a failing value is not shown as its value";
    EXPECT_EQ(r.out.find("#chk"), std::string::npos);
}

TEST(SettingsCommands, ServerAndVersionOptionsSetTheSceneDataForTheRun) {
    struct Case {
        const char* server;
        // Without a version the scene's own 1 stays in place, whether or not a server is given; 4
        // replaces it.
        std::optional<int> version;
        // An empty server keeps the scene's address and leaves the server disabled, while an http
        // address replaces it and enables it. An address lacking its final slash gets one, and a
        // file: address is refused.
        const char* dmain;
        bool enabled;
        int currentVersion;
        bool ok;
    } cases[] = {
        {"", std::nullopt, "https://tessera-settings.invalid/GameManager/XmlResponse/", false, 1, true},
        {"http://127.0.0.1:8080/GameManager/XmlResponse/", 4,
         "http://127.0.0.1:8080/GameManager/XmlResponse/", true, 4, true},
        {"http://127.0.0.1:8080/GameManager/XmlResponse", std::nullopt,
         "http://127.0.0.1:8080/GameManager/XmlResponse/", true, 1, true},
        {"file:///etc/GameManager/XmlResponse/", std::nullopt, "", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        tessera::AppOptions o;
        o.assetsDir = kAssets;
        o.settingsServer = c.server;
        o.settingsVersion = c.version;
        // A fresh object per case, so no address or version carries over from the previous one.
        SettingsData d;
        const std::string error = tessera::loadSettingsData(o, d);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // A refused case ends here, so the address, flag and version in its row are fillers that
        // nothing compares.
        if (!c.ok) continue;
        EXPECT_EQ(d.dmain, c.dmain);
        EXPECT_EQ(d.isServerEnabled, c.enabled);
        EXPECT_EQ(d.currentVersion, c.currentVersion);
    }
}
