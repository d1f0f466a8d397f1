/*
 * Records a run with the fixture, replays the recording and compares the replay's trace and stored
 * settings with the recorded ones. A second test loads a recording without replaying it and checks
 * what it holds frame by frame. A third hands the replay files it must refuse, and expects exit
 * code 1 with a message naming the file. Every test must create its recording file before it calls
 * replay or load.
 */
#include "app/RecordingRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "RecordingFixture.h"
#include "app/RecordingFile.h"

using namespace recording_fixture;

TEST(RecordingRun, ReplayWithoutAnyServerGivesTheSameTraceAndStoredSettings) {
    RecordedRun run;
    run.record();
    const std::string recordedTrace = readAll(run.trace);
    ASSERT_FALSE(recordedTrace.empty());

    // Today's scene data differs from the recorded run's: the replay must use the recorded copy.
    std::ofstream(run.assets() / "data" / "tuning.json") << R"({"speed": 3})";
    // The counter is static and outlives a single run, so it is zeroed right before the replay;
    // the check below then counts the replay's requests only.
    FakeAdNetwork::asked = 0;
    const ReplayResult r = replay(run.recording, run.dir.path(), run.assets());

    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FakeAdNetwork::asked, 0) << "the replay asked the ad network";
    EXPECT_EQ(r.trace, recordedTrace);
    EXPECT_EQ(r.prefs, run.finalPrefs);
    EXPECT_NE(r.err.find("tuning.json differs"), std::string::npos) << r.err;

    // The run did what the comparison relies on: the outcomes arrived at their frames.
    auto has = [&](const std::string& line) {
        return std::find(r.prefs.begin(), r.prefs.end(), line) != r.prefs.end();
    };
    EXPECT_TRUE(has("config=2:0:0:{\"FREQUENCY_NUMBER\":3}/200/yes"));
    EXPECT_TRUE(has("levelFrame=0:34:0:")) << "the late answer is delivered in the frame after it came";
    // The body ends in a lone 0xC3, which is not valid UTF-8 by itself, so this holds only if the
    // bytes come back unchanged.
    EXPECT_TRUE(has("level=2:0:0:" + std::string("busy\xc3", 5) + "/503/"));
    EXPECT_TRUE(has("skipFrame=0:40:0:"));
    EXPECT_TRUE(has("launches=0:5:0:"));
    EXPECT_TRUE(has("pauses=0:1:0:"));
    EXPECT_TRUE(has("quit=0:60:0:"));
    // The recorded copy says 2 while the file on disk now says 3, so this line shows which one the
    // replay read.
    EXPECT_TRUE(has("speed=2:0:0:{\"speed\": 2}"));
}

TEST(RecordingRun, RecordingHoldsTheHeaderFramesAndClosingRecord) {
    RecordedRun run;
    run.record(30);
    const tessera::Recording rec = tessera::Recording::load(run.recording);
    ASSERT_EQ(rec.problem, tessera::Recording::Problem::None) << rec.message;
    EXPECT_EQ(rec.header.value("game", ""), TESSERA_VERSION_STRING);
    EXPECT_EQ(rec.header.value("frameMode", ""), "fixed");
    EXPECT_EQ(rec.header["prefs"].size(), 3u);
    EXPECT_TRUE(rec.header["data"].contains("tuning.json"));
    ASSERT_EQ(rec.frames.size(), 30u);
    for (int f = 1; f <= 30; ++f) {
        const auto& fr = rec.frames[static_cast<size_t>(f - 1)];
        EXPECT_EQ(fr.frame, f);
        EXPECT_EQ(fr.realDt, frameTime(f)) << "frame " << f;
    }
    EXPECT_EQ(rec.frames[24].before.size(), 0u);
    // Frames count from 1 but the vector from 0: index 25 is frame 26, whose record carries the
    // events that came before it.
    ASSERT_EQ(rec.frames[25].before.size(), 2u) << "pause and resume came between frames 25 and 26";
    ASSERT_TRUE(rec.end);
    // No frame follows the quit, so the closing record carries it.
    ASSERT_EQ(rec.end->before.size(), 1u);
    EXPECT_EQ(rec.end->before[0], tessera::RecordedFrame::Lifecycle::Quit);
}

TEST(RecordingRun, RefusesRecordingsItCannotReplayWithExitOne) {
    te::testing::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"newer", "", "format version 2 is newer"},
        {"empty", "", "empty"},
        {"not a recording", "hello\n", "corrupted"},
    };
    {
        const std::string header = R"({"t":"header","version":2})";
        // The length (26 here) and checksum are right for this header, which leaves the version as
        // the reason to refuse it.
        cases[0].bytes = fmt::format("{} {:08x} {}\n", header.size(), tessera::crc32(header), header);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / (std::string(c.name) + ".rec");
        std::ofstream(p, std::ios::binary) << c.bytes;
        const ReplayResult r = replay(p.string(), dir.path(), dir.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.trace.empty());
    }
}
