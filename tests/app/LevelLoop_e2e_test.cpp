// The level loop end to end: the real game binary runs headless with the bot on a catalogue of tiny
// pictures, as a child process whose output the test reads line by line; some runs are killed with
// SIGKILL and started again on the same data folder.
//
// The runs start at level 3 (stored through the game's own checked settings) and play levels 3 and
// 4, the first mirrored one. The heap kind is drawn from the level number: levels 3 and 4 get a
// circle, which lands by the holes of these boards; the rectangle heap of levels 2 and 5 puts its
// cubes into the bottom corners of so small a board, and whether the bot gets them out depends on
// its current tactics, which these tests are not about.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/SettingsData.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

using namespace tessera;

namespace fs = std::filesystem;

namespace {

const std::string kAssets = te::testing::shippedAssets();

// Rows top first: '#' an opaque pixel (a hole), '.' a transparent one.
void writePicture(const fs::path& path, const std::vector<std::string>& rows, uint8_t red) {
    te::Picture p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
                uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
                px[0] = red, px[1] = 60, px[2] = 40, px[3] = 255;
            }
    ASSERT_TRUE(te::Png::write(path.string(), p));
}

// Three pictures: level 1 (and the mirrored level 4) is the asymmetric one, so that its mirror shows.
struct Catalogue {
    te::testing::TempDir dir;
    Catalogue() {
        const std::vector<std::string> small = {"........", "........", "........", "...##...",
                                                "........", "........", "........", "........"};
        writePicture(dir / "a.png", {"......", "..#...", "..##..", "......", "......", "......"}, 200);
        writePicture(dir / "b.png", small, 150);
        writePicture(dir / "c.png", small, 100);
    }
};

// The settings key the level is stored under, written as the game writes it (with its check).
void storeLevel(const fs::path& dataDir, int level) {
    auto settings = SettingsData::load(kAssets + "/data/settings.json");
    ASSERT_TRUE(settings) << settings.error.message();
    ASSERT_TRUE(te::CheckedPrefs::installKeys(settings.value->checkKeys));
    ASSERT_TRUE(te::PlayerPrefs::open(dataDir.string()).ok);
    te::CheckedPrefs::setInt("CurrentLevel", level);
    te::PlayerPrefs::close();
    te::CheckedPrefs::clearKeys();
}

using te::testing::ChildProcess;

// The game with `args`, its stdout on a pipe and its stderr in `errFile`.
ChildProcess::Options game(std::vector<std::string> args, const fs::path& errFile) {
    ChildProcess::Options o = te::testing::gameProcess(std::move(args));
    o.err = ChildProcess::Sink::toFile(errFile);
    return o;
}

std::string readAll(const fs::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

struct ChildRun {
    int status = 0;
    std::vector<std::string> lines;
    std::string err;
    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

ChildRun runToEnd(std::vector<std::string> args, const te::testing::TempDir& scratch) {
    const fs::path errFile = scratch / "stderr.txt";
    ChildProcess c(game(std::move(args), errFile));
    ChildRun r;
    if (!c.started()) return {1 << 8, {}, c.error()};
    while (auto l = c.line()) r.lines.push_back(*l);
    r.status = c.wait();
    r.err = readAll(errFile);
    return r;
}

// One `level=N holes=H fills=F sim_s=S wall_ms=W` line.
struct LevelLine {
    int level, holes, fills;
    double simS, wallMs;
};

std::optional<LevelLine> levelLine(const std::string& l) {
    LevelLine v{};
    int used = 0;
    if (std::sscanf(l.c_str(), "level=%d holes=%d fills=%d sim_s=%lf wall_ms=%lf%n", &v.level, &v.holes,
                    &v.fills, &v.simS, &v.wallMs, &used) != 5 ||
        static_cast<size_t>(used) != l.size())
        return std::nullopt;
    return v;
}

std::vector<LevelLine> levelLines(const std::vector<std::string>& lines) {
    std::vector<LevelLine> out;
    for (const auto& l : lines)
        if (auto ll = levelLine(l)) out.push_back(*ll);
    return out;
}

// The level of a trace line (one JSON object per frame), or nothing for other lines.
std::optional<int> tracedLevel(const std::string& l) {
    if (!l.starts_with("{\"frame\"")) return std::nullopt;
    const auto j = nlohmann::json::parse(l, nullptr, false);
    if (j.is_discarded() || !j.contains("CurrentLevel")) return std::nullopt;
    return j["CurrentLevel"].get<int>();
}

// The stored level as `tessera prefs` shows it (1, the game's default, while none is stored); fails
// the test when the store is not readable as it was written (a message on stderr, a failing check).
int storedLevel(const fs::path& dataDir, const te::testing::TempDir& scratch) {
    const ChildRun r = runToEnd({"prefs", "--data-dir", dataDir.string(), "--assets", kAssets}, scratch);
    EXPECT_TRUE(r.exitedWith(0)) << r.err;
    EXPECT_EQ(r.err, "") << "the stored settings were not read as written";
    int level = 1;
    for (const auto& l : r.lines) {
        EXPECT_EQ(l.find("check fails"), std::string::npos) << l;
        std::istringstream fields(l);
        std::string key, store, type;
        if (fields >> key >> store >> type && key == "CurrentLevel") {
            EXPECT_EQ(store + " " + type, "checked int");
            fields >> level;
        }
    }
    return level;
}

std::vector<std::string> autoplay(const Catalogue& cat, const fs::path& data, int levels, int seconds) {
    return {"--headless", "--autoplay",
            "--levels",   std::to_string(levels),
            "--seconds",  std::to_string(seconds),
            "--catalog",  cat.dir.str(),
            "--data-dir", data.string(),
            "--assets",   kAssets};
}

nlohmann::json levelShow(const Catalogue& cat, int level, const te::testing::TempDir& scratch) {
    const ChildRun r = runToEnd(
        {"--assets", kAssets, "level", "show", std::to_string(level), "--catalog", cat.dir.str(), "--json"},
        scratch);
    EXPECT_TRUE(r.exitedWith(0)) << r.err;
    if (r.lines.size() != 1) return {};
    return nlohmann::json::parse(r.lines[0], nullptr, false);
}

// Colours as the level tool prints them, RRGGBBAA: no channel darker, one at least lighter.
bool brighter(const std::string& now, const std::string& was) {
    bool lighter = false;
    for (size_t i = 0; i < 6; i += 2) {
        const int a = std::stoi(now.substr(i, 2), nullptr, 16), b = std::stoi(was.substr(i, 2), nullptr, 16);
        if (a < b) return false;
        lighter |= a > b;
    }
    return lighter;
}

}  // namespace

TEST(LevelLoop, AutoplayCompletesLevelsInARowIntoTheMirroredPass) {
    Catalogue cat;
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    storeLevel(data, 3);
    const ChildRun r = runToEnd(autoplay(cat, data, 2, 300), dir);
    ASSERT_TRUE(r.exitedWith(0)) << r.err;

    const std::vector<LevelLine> done = levelLines(r.lines);
    ASSERT_EQ(done.size(), 2u) << ::testing::PrintToString(r.lines);
    struct Expect {
        int level, holes;
    } expected[] = {{3, 2}, {4, 3}};
    for (size_t i = 0; i < done.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(expected[i].level));
        EXPECT_EQ(done[i].level, expected[i].level);
        EXPECT_EQ(done[i].holes, expected[i].holes);
        EXPECT_EQ(done[i].fills, expected[i].holes) << "every hole filled once";
        EXPECT_GT(done[i].simS, 0);
        EXPECT_LT(done[i].simS, 120);
    }
    // Both completions were saved: the next launch starts at level 5.
    EXPECT_EQ(storedLevel(data, dir), 5);

    // The summary splits the frames' wall time into the physics step and the rest.
    int levels = 0, frames = 0, steps = 0, used = 0;
    double simS = 0, wallMs = 0, physicsMs = 0, otherMs = 0, startupMs = -1;
    ASSERT_FALSE(r.lines.empty());
    const std::string& last = r.lines.back();
    ASSERT_EQ(std::sscanf(last.c_str(),
                          "summary levels=%d frames=%d sim_s=%lf wall_ms=%lf physics_ms=%lf other_ms=%lf "
                          "physics_steps=%d startup_ms=%lf%n",
                          &levels, &frames, &simS, &wallMs, &physicsMs, &otherMs, &steps, &startupMs, &used),
              8)
        << last;
    EXPECT_GT(startupMs, 0) << "building the scene takes a while";
    EXPECT_EQ(static_cast<size_t>(used), last.size()) << last;
    EXPECT_EQ(levels, 2);
    EXPECT_GT(frames, 0);
    EXPECT_GT(steps, 0);
    EXPECT_GT(physicsMs, 0);
    EXPECT_GT(otherMs, 0);
    EXPECT_LE(physicsMs + otherMs, wallMs + 1) << "the frames are part of the run";

    // Level 4 is level 1's picture mirrored left to right, and brighter.
    const nlohmann::json first = levelShow(cat, 1, dir), mirrored = levelShow(cat, 4, dir);
    ASSERT_TRUE(first.is_object() && mirrored.is_object());
    EXPECT_FALSE(first["mirrored"].get<bool>());
    EXPECT_TRUE(mirrored["mirrored"].get<bool>());
    EXPECT_EQ(mirrored["picture"], first["picture"]);
    EXPECT_EQ(mirrored["holes"], 3);
    ASSERT_EQ(mirrored["map"].size(), first["map"].size());
    const int width = first["width"].get<int>();
    for (size_t row = 0; row < first["map"].size(); ++row) {
        std::string flipped = first["map"][row].get<std::string>();
        std::reverse(flipped.begin(), flipped.end());
        EXPECT_EQ(mirrored["map"][row].get<std::string>(), flipped) << "row " << row;
        for (int c = 0; c < width; ++c) {
            if (flipped[static_cast<size_t>(c)] != '1') continue;
            const std::string was = first["colors"][row][width - 1 - c], now = mirrored["colors"][row][c];
            EXPECT_TRUE(brighter(now, was))
                << "row " << row << " column " << c << ": " << now << " after " << was;
        }
    }

    // A launch that starts at the mirrored level (N + 1 of N pictures) completes it as well.
    const fs::path fresh = dir / "fresh";
    storeLevel(fresh, 4);
    const ChildRun mirroredRun = runToEnd(autoplay(cat, fresh, 1, 300), dir);
    ASSERT_TRUE(mirroredRun.exitedWith(0)) << mirroredRun.err;
    const std::vector<LevelLine> mirroredDone = levelLines(mirroredRun.lines);
    ASSERT_EQ(mirroredDone.size(), 1u) << ::testing::PrintToString(mirroredRun.lines);
    EXPECT_EQ(mirroredDone[0].level, 4);
    EXPECT_EQ(mirroredDone[0].fills, 3);
    EXPECT_EQ(storedLevel(fresh, dir), 5);
}

// Killed just after the line of its second level: that level's last hole is filled, but its
// completion (which saves the next level) comes only after the break taps, a second and more of game
// time later. The trace on the same pipe shows how far the run got before the kill.
TEST(LevelLoop, KilledAfterASecondLevelLineResumesAtTheSavedLevel) {
    Catalogue cat;
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    storeLevel(data, 3);
    std::vector<std::string> args = autoplay(cat, data, 6, 600);
    args.insert(args.end(), {"--trace", "/dev/stdout"});
    int lastTraced = 0;
    std::vector<LevelLine> done;
    {
        ChildProcess c(game(args, dir / "first.err"));
        ASSERT_TRUE(c.started());
        while (auto l = c.line()) {
            if (auto level = tracedLevel(*l)) lastTraced = *level;
            if (auto ll = levelLine(*l)) done.push_back(*ll);
            if (done.size() == 2) break;
        }
        c.kill(SIGKILL);
        while (auto l = c.line())  // what the run wrote before the kill took it
            if (auto level = tracedLevel(*l)) lastTraced = *level;
        const int status = c.wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run ended before the kill: " << readAll(dir / "first.err");
    }
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].level, 3);
    EXPECT_EQ(done[1].level, 4);

    // Level 3's completion was saved before level 4 began; level 4's only once the trace shows
    // level 5. Each frame's settings are committed before its trace line is written, so a kill
    // between the two can leave the store one frame ahead of the trace.
    const int stored = storedLevel(data, dir);
    EXPECT_GE(stored, 4);
    EXPECT_TRUE(stored == lastTraced || stored == lastTraced + 1)
        << "stored " << stored << ", last traced " << lastTraced;

    // The restart begins at the stored level and, at level 4 (the expected case), completes it.
    const ChildRun again = runToEnd(autoplay(cat, data, 1, 120), dir);
    ASSERT_TRUE(again.exitedWith(0)) << again.err;
    const std::vector<LevelLine> resumed = levelLines(again.lines);
    if (stored == 4) {
        ASSERT_FALSE(resumed.empty()) << ::testing::PrintToString(again.lines);
        EXPECT_EQ(resumed[0].level, 4);
        EXPECT_EQ(storedLevel(data, dir), 5);
    } else {
        EXPECT_TRUE(resumed.empty() || resumed[0].level == stored);
    }
}

// Kills at seeded random frames, each run going on from the data folder the last one left: the
// stored settings always read back, and no run starts below what the previous one reached.
TEST(LevelLoop, KilledAtRandomMomentsNeverLosesProgressOrTheStoredSettings) {
    Catalogue cat;
    te::testing::TempDir dir;
    const fs::path data = dir / "data";
    storeLevel(data, 3);
    std::mt19937 random(20261223);
    // Two levels take about 600 frames; frame 0 kills the run while it starts up.
    std::vector<int> killFrames = {0};
    for (int i = 0; i < 5; ++i) killFrames.push_back(std::uniform_int_distribution<int>(1, 700)(random));
    int saved = 3;
    for (const int killAt : killFrames) {
        SCOPED_TRACE("killed at frame " + std::to_string(killAt));
        std::vector<std::string> args = autoplay(cat, data, 6, 600);
        args.insert(args.end(), {"--trace", "/dev/stdout"});
        ChildProcess c(game(args, dir / "run.err"));
        ASSERT_TRUE(c.started());
        std::optional<int> firstTraced;
        int lastTraced = 0, frames = 0;
        auto take = [&](const std::string& l) {
            if (auto level = tracedLevel(l)) {
                if (!firstTraced) firstTraced = *level;
                lastTraced = *level;
                ++frames;
            }
        };
        if (killAt > 0)
            while (auto l = c.line()) {
                take(*l);
                if (frames >= killAt) break;
            }
        c.kill(SIGKILL);
        while (auto l = c.line()) take(*l);
        const int status = c.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << readAll(dir / "run.err");

        if (firstTraced) {
            EXPECT_EQ(*firstTraced, saved) << "the run did not start at the saved level";
        }
        const int stored = storedLevel(data, dir);
        EXPECT_GE(stored, saved) << "progress was lost";
        if (frames > 0) {
            EXPECT_TRUE(stored == lastTraced || stored == lastTraced + 1)
                << "stored " << stored << ", last traced " << lastTraced;
        }
        saved = stored;
    }
    EXPECT_GT(saved, 3) << "no kill came after a completion; the seed no longer tests one";
}

// With the shipped scene data, a large board's heap stands clear of the scooper and, with no input,
// fills nothing (a scooper standing in the heap woke it, and the heap filled holes by itself).
TEST(LevelLoop, UntouchedHeapOfALargeBoardFillsNothing) {
    te::testing::TempDir dir;
    const fs::path cat = dir / "catalogue";
    fs::create_directories(cat);
    std::vector<std::string> rows(32, std::string(32, '.'));
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';  // 784 holes
    writePicture(cat / "large.png", rows, 220);
    const ChildRun r = runToEnd({"--headless", "--seconds", "10", "--catalog", cat.string(), "--data-dir",
                                 (dir / "data").string(), "--assets", kAssets},
                                dir);
    ASSERT_TRUE(r.exitedWith(0)) << r.err;
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[r.lines.size() - 2], "session: presses=0 back=0 level=1 painted=0");
}
