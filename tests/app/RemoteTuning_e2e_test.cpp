// Remote tuning end to end: the real game binary, headless with the bot, takes its tuning from a
// real nginx on loopback and its A/B variables from the ad network's configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/NginxServer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kGame = std::string(TESSERA_BINARY_DIR) + "/tessera";
const std::string kAssets = std::string(TESSERA_SOURCE_DIR) + "/assets";

// Runs the game through the shell and waits for it, so its log and trace can be read on return.
// The result is the status from std::system, not the bare exit code: 0 means a clean exit, while
// exit code 1 shows as 256 on Linux.
int run(const std::string& args, const fs::path& log) {
    const std::string cmd = kGame + " --headless " + args + " > '" + log.string() + "' 2>&1";
    return std::system(cmd.c_str());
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
    nginx.put("tuning.json", R"({"MIN_CUBE_MAGNETISM": 8})");
    te::testing::TempDir dir;
    // The baseline run has no remote configuration. Each run gets its own data folder, so nothing
    // stored by one can change the threshold of the other.
    ASSERT_EQ(run("--autoplay --levels 1 --data-dir " + (dir / "plain").string() + " --trace " +
                      (dir / "plain.trace").string(),
                  dir / "plain.log"),
              0)
        << readAll(dir / "plain.log");
    ASSERT_EQ(run("--autoplay --levels 1 --verbose --data-dir " + (dir / "remote").string() + " --remote-config " +
                      nginx.url("/tuning.json") + " --trace " + (dir / "remote.trace").string(),
                  dir / "remote.log"),
              0)
        << readAll(dir / "remote.log");
    EXPECT_EQ(remainingAtHighlight(dir / "plain.trace"), 5) << "the shipped threshold";
    // 8 is the value served by nginx; together with the 5 above it shows that the remote value,
    // not the shipped one, set the moment.
    EXPECT_EQ(remainingAtHighlight(dir / "remote.trace"), 8) << readAll(dir / "remote.log");
    const std::string log = readAll(dir / "remote.log");
    EXPECT_NE(log.find("Fetch completed successfully!"), std::string::npos) << log;
    EXPECT_NE(log.find("Remote data loaded and ready (last fetch time "), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "remote" / "remote_config.json")) << "the values are cached with their time";
}

TEST(RemoteTuning, AnAbFrictionThatDoesNotReadSetsZeroAndTheNextLaunchKeepsItFromTheCache) {
    te::testing::TempDir dir;
    const fs::path assets = dir / "assets";
    // The test edits services.json, so it works on a copy and leaves the source tree's assets as
    // they are.
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    json services = json::parse(readAll(assets / "data" / "services.json"));
    services["Custom_AdMediation"]["adNetwork"]["variables"] = {{"friction", "abc"}};
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the game starts.
    std::ofstream(assets / "data" / "services.json") << services.dump(2);

    // Both launches share this folder, which is how the second finds what the first cached.
    const std::string data = " --data-dir " + (dir / "data").string();
    ASSERT_EQ(run("--seconds 2 --verbose --assets " + assets.string() + data + " --trace " +
                      (dir / "first.trace").string(),
                  dir / "first.log"),
              0)
        << readAll(dir / "first.log");
    EXPECT_EQ(lastFriction(dir / "first.trace"), 0) << readAll(dir / "first.log");
    // The trace shows 0 in both launches, so only the log tells the sources apart: fromServer
    // here, fromCache in the second.
    EXPECT_NE(readAll(dir / "first.log").find("fromServer :  friction : 0"), std::string::npos);

    // The shipped configuration has no variables: the cached 0 holds, not the scene's 6.
    ASSERT_EQ(run("--seconds 2 --verbose" + data + " --trace " + (dir / "second.trace").string(), dir / "second.log"),
              0)
        << readAll(dir / "second.log");
    EXPECT_EQ(lastFriction(dir / "second.trace"), 0);
    EXPECT_NE(readAll(dir / "second.log").find("fromCache :  friction : 0"), std::string::npos);
}

}  // namespace
