// Remote tuning end to end: the real game binary, headless with the bot, takes its tuning from a
// real nginx on loopback and its A/B variables from the ad network's configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/NginxServer.h"
#include "support/TempDir.h"
#include "support/TestSigner.h"
#include "support/game/AssetsCopy.h"
#include "support/game/GameFiles.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using te::testing::ChildProcess;

const std::string kAssets = te::testing::shippedAssets();
const std::string kPicture = "10_fish.png";

// The game, headless, with `args`; stdout and stderr both in `log`.
int run(std::vector<std::string> args, const fs::path& log) {
    args.insert(args.begin(), "--headless");
    ChildProcess::Options o = te::testing::gameProcess(std::move(args));
    o.out = ChildProcess::Sink::toFile(log);
    o.err = ChildProcess::Sink::sameAsStdout();
    return ChildProcess::run(std::move(o));
}

// Gives an empty string when the file cannot be opened, so it can be used in failure messages even
// if the run wrote no log.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Holes still open when the open holes first flash in the traced run; nullopt when they never did.
std::optional<int> remainingAtHighlight(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a line that is not JSON parses to a discarded value, which the
        // is_object test below skips.
        const json f = json::parse(line, nullptr, false);
        // The first flashing frame decides: with requireCounter 20 and PaintedCounter 15 the
        // result is 5, and later frames are not read.
        if (f.is_object() && f.value("isMagnetism", false))
            return f["requireCounter"].get<int>() - f["PaintedCounter"].get<int>();
    }
    return std::nullopt;
}

// The scooper's friction in the last traced frame.
float lastFriction(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const json f = json::parse(last, nullptr, false);
    // A last line that is no JSON object, or an empty trace, gives -1. The tests expect 0, so a
    // run without a usable trace cannot pass as friction 0.
    return f.is_object() && f["scooper"].is_object() ? f["scooper"]["friction"].get<float>() : -1;
}

TEST(RemoteTuning, ARemoteMagnetismMovesTheEndGameHighlight) {
    te::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    // The team signs what it serves; the game checks it against the key in its assets.
    const te::testing::TestSigner signer;
    nginx.signWith([&](std::string_view c) { return signer.sign(c); });
    nginx.put("tuning.json", R"({"MIN_CUBE_MAGNETISM": 8})");
    te::testing::TempDir dir;
    const te::testing::AssetsCopy assets(dir / "assets");
    signer.trustIn(assets.path());
    // A board of some thirty holes: on the smallest first boards the falling heap alone can fill
    // past the threshold before the bot's first push.
    fs::create_directories(dir / "catalog");
    fs::copy_file(kAssets + "/levels/" + kPicture, dir / "catalog" / kPicture);
    const std::string catalog = (dir / "catalog").string();
    ASSERT_EQ(run({"--autoplay", "--levels", "1", "--catalog", catalog, "--data-dir",
                   (dir / "plain").string(), "--trace", (dir / "plain.trace").string()},
                  dir / "plain.log"),
              0)
        << readAll(dir / "plain.log");
    ASSERT_EQ(run({"--autoplay", "--levels", "1", "--verbose", "--catalog", catalog, "--assets", assets.str(),
                   "--data-dir", (dir / "remote").string(), "--remote-config", nginx.url("/tuning.json"), "--trace",
                   (dir / "remote.trace").string()},
                  dir / "remote.log"),
              0)
        << readAll(dir / "remote.log");
    // The highlight starts in the frame the open holes reach the threshold; the trace is written at
    // the end of that frame, after which a second cube of the same frame may have filled one more.
    const std::optional<int> plain = remainingAtHighlight(dir / "plain.trace");
    const std::optional<int> remote = remainingAtHighlight(dir / "remote.trace");
    ASSERT_TRUE(plain && remote) << readAll(dir / "remote.log");
    EXPECT_TRUE(*plain == 5 || *plain == 4) << "the shipped threshold, not " << *plain;
    EXPECT_TRUE(*remote == 8 || *remote == 7) << "the remote threshold, not " << *remote;
    const std::string log = readAll(dir / "remote.log");
    EXPECT_NE(log.find("Fetch completed successfully!"), std::string::npos) << log;
    EXPECT_NE(log.find("Remote data loaded and ready (last fetch time "), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "remote" / "remote_config.json")) << "the values are cached with their time";
}

TEST(RemoteTuning, AnAbFrictionThatDoesNotReadSetsZeroAndTheNextLaunchKeepsItFromTheCache) {
    te::testing::TempDir dir;
    const te::testing::AssetsCopy assets(dir / "assets");
    json services = json::parse(readAll(assets.data("services.json")));
    services["Custom_AdMediation"]["adNetwork"]["variables"] = {{"friction", "abc"}};
    assets.write("services.json", services.dump(2));

    const std::string data = (dir / "data").string();
    ASSERT_EQ(run({"--seconds", "2", "--verbose", "--assets", assets.str(), "--data-dir", data, "--trace",
                   (dir / "first.trace").string()},
                  dir / "first.log"),
              0)
        << readAll(dir / "first.log");
    EXPECT_EQ(lastFriction(dir / "first.trace"), 0) << readAll(dir / "first.log");
    EXPECT_NE(readAll(dir / "first.log").find("fromServer :  friction : 0"), std::string::npos);

    // The shipped configuration has no variables: the cached 0 holds, not the scene's 6.
    ASSERT_EQ(
        run({"--seconds", "2", "--verbose", "--data-dir", data, "--trace", (dir / "second.trace").string()},
            dir / "second.log"),
        0)
        << readAll(dir / "second.log");
    EXPECT_EQ(lastFriction(dir / "second.trace"), 0);
    EXPECT_NE(readAll(dir / "second.log").find("fromCache :  friction : 0"), std::string::npos);
}

}  // namespace

namespace {

// What a hostile server or CDN would send: the team's files changed after they were signed. The game
// takes neither and plays on with the copies it had.
TEST(SignedDownloads, ATamperedSettingsFileAndRemoteAnswerAreRefusedAndTheGoodCopiesStay) {
    te::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.ok()) << nginx.error();
    const te::testing::TestSigner signer;
    nginx.signWith([&](std::string_view c) { return signer.sign(c); });
    te::testing::TempDir dir;
    const te::testing::AssetsCopy assets(dir / "assets");
    signer.trustIn(assets.path());

    const std::string settingsName = "settings/gorvixDemo_XML_CONSTANTS_Android.xml";
    const fs::path exported = dir / "settings.xml";
    ASSERT_EQ(ChildProcess::run(te::testing::gameProcess({"settings", "export", exported.string(), "--assets",
                                                          assets.str()})),
              0);
    const std::string settings = readAll(exported);
    ASSERT_NE(settings.find("<FUEL_BASE>"), std::string::npos);
    nginx.put(settingsName, settings);
    nginx.put("tuning.json", R"({"MIN_CUBE_MAGNETISM": 8})");

    const std::string data = (dir / "data").string();
    // A newer settings version and a later day each time, so that both files are fetched afresh; a
    // level played gives the downloads real time to come back, however busy the machine.
    auto launch = [&](const std::string& name, const char* version, const char* day) {
        return run({"--autoplay", "--levels", "1", "--verbose", "--assets", assets.str(), "--data-dir", data,
                    "--settings-server", nginx.url("/settings/"), "--settings-version", version,
                    "--remote-config", nginx.url("/tuning.json"), "--wall-clock", day},
                   dir / name);
    };
    ASSERT_EQ(launch("good.log", "2", "2027-01-01T00:00:00Z"), 0) << readAll(dir / "good.log");
    const fs::path settingsCache = fs::path(data) / "gorvixDemo_XML_CONSTANTS_Android.xml";
    const fs::path remoteCache = fs::path(data) / "remote_config.json";
    ASSERT_EQ(readAll(settingsCache), settings) << readAll(dir / "good.log");
    const std::string goodRemote = readAll(remoteCache);
    ASSERT_NE(goodRemote.find("MIN_CUBE_MAGNETISM"), std::string::npos) << readAll(dir / "good.log");

    // Changed on the server, the old signatures left beside them.
    std::string tamperedSettings = settings;
    tamperedSettings.replace(tamperedSettings.find("<FUEL_BASE>"), 11, "<FUEL_BASE>9");
    nginx.signWith({});
    nginx.put(settingsName, tamperedSettings);
    nginx.put("tuning.json", R"({"MIN_CUBE_MAGNETISM": 1})");
    ASSERT_EQ(launch("tampered.log", "3", "2027-01-05T00:00:00Z"), 0) << readAll(dir / "tampered.log");
    const std::string log = readAll(dir / "tampered.log");
    EXPECT_NE(log.find("is refused, the signature does not match"), std::string::npos) << log;
    EXPECT_NE(log.find("the cached copy stays in use"), std::string::npos) << log;
    EXPECT_NE(log.find("the last good values stay"), std::string::npos) << log;
    EXPECT_EQ(readAll(settingsCache), settings);
    EXPECT_EQ(readAll(remoteCache), goodRemote);
}

}  // namespace
