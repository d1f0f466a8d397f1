/*
 * Checks that recordings keep their values bit for bit as text, and that a file cut short, damaged
 * or left by a killed process gives back the right frames. The cut and damage tests record a run
 * with the fixture, find the record boundaries with recordStarts, spoil the bytes at a chosen
 * offset and give them to Recording::parse, then replay one such file from disk to see what the
 * user is told. Truncation keeps the frames before it, while corruption gives up all frames. The
 * kill test writes its recording in a forked child and loads it in the parent.
 */
#include "app/recording/RecordingFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "app/recording/RecordingFixture.h"
#include "app/recording/Recorder.h"

using namespace tessera;

using namespace recording_fixture;
using tessera::Recording;

namespace {

// The fixture's records: the header, the setup record (what the scene took while it was built),
// the frames, the closing record.
constexpr size_t kFirstFrame = 2;

// Byte offsets where each record starts, and the file's size at the end.
std::vector<size_t> recordStarts(const std::string& bytes) {
    // Relies on each record ending in a newline and holding none inside. The text "a\nb\n" gives
    // 0, 2 and 4: two starts, then the size.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') starts.push_back(i + 1);
    return starts;
}

}  // namespace

TEST(RecordingFile, FloatsAndBytesSurviveTheTextUnchanged) {
    // Values that a careless conversion loses: fractions with no exact binary form, the sign of
    // zero, a subnormal (FLT_MIN / 8), the largest float, and infinities and a NaN with payload
    // bits, for which JSON has no number. 16777217 is 2^24 + 1, which a float already rounds to
    // 16777216.
    const float floats[] = {0.1f,
                            1.0f / 60,
                            1.0f / 59.94f,
                            -0.0f,
                            FLT_MIN / 8,
                            FLT_MAX,
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc01234u)};
    for (float f : floats) {
        SCOPED_TRACE(std::bit_cast<uint32_t>(f));
        const auto back = nlohmann::json::parse(nlohmann::json{{"v", tessera::floatToJson(f)}}.dump());
        // Starts at a value that is not in the list, so a call that returned true without storing
        // anything would show.
        float g = 1;
        ASSERT_TRUE(tessera::floatFromJson(back["v"], g));
        // Compares bits because a NaN never equals itself and -0.0f == 0.0f would hide a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(g), std::bit_cast<uint32_t>(f));
    }
    // The first three are valid UTF-8, the rest are not: stray bytes with a NUL (hence the
    // explicit length 3), a lone lead byte, an encoded surrogate, a code point above U+10FFFF and
    // a sequence missing its last byte. By default dump() throws on invalid UTF-8, so bytesToJson
    // has to put such bytes in another form first.
    const std::string bytes[] = {"",     "plain",        "caf\xc3\xa9",      std::string("\x00\xff\xfe", 3),
                                 "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80", "ab\xe2\x82"};
    for (const std::string& b : bytes) {
        SCOPED_TRACE(b);
        const auto back = nlohmann::json::parse(te::OutsideRecorder::bytesToJson(b).dump());
        EXPECT_EQ(te::OutsideRecorder::bytesFromJson(back), b);
    }
}

TEST(RecordingFile, RecordingCutAtAnyByteKeepsItsWholeFrames) {
    RecordedRun run;
    run.record(40);
    const std::string bytes = readAll(run.recording);
    const std::vector<size_t> starts = recordStarts(bytes);  // header, setup, 40 frames, end, file size
    // 43 records give 43 starts, and the newline of the last one adds the file size. Frame n
    // begins at starts[n + 1].
    ASSERT_EQ(starts.size(), 44u);

    // The fixed seed gives the same cuts on each run, so a failure can be repeated.
    std::mt19937 rng(9);
    // The edges: a header lacking its newline, the header alone, one byte of the setup record, all
    // frames without the closing record, and a closing record lacking its newline.
    std::vector<size_t> cuts{starts[1] - 1, starts[1], starts[1] + 1, starts[kFirstFrame + 40],
                             bytes.size() - 1};
    for (int i = 0; i < 40; ++i)
        cuts.push_back(std::uniform_int_distribution<size_t>(starts[1], bytes.size() - 1)(rng));
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const Recording r = Recording::parse(std::string_view(bytes).substr(0, cut), "cut.rec");
        // Without a whole header nothing can be read, so there is no frame count or offset to
        // check.
        if (cut < starts[1]) {
            EXPECT_EQ(r.problem, Recording::Problem::Truncated);
            EXPECT_TRUE(r.header.is_null());
            continue;
        }
        // Records wholly before the cut survive; the one the cut falls in is reported.
        const size_t started =
            static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), cut) - starts.begin());
        // started counts the records that begin at or before the cut. A cut at starts[1] gives 2,
        // which the clamp lifts to 3, so 0 frames. A cut at starts[42], where the closing record
        // begins, gives 43, so 40 frames. The upper bound keeps the closing record from counting
        // as a frame.
        const size_t wholeFrames =
            std::clamp<size_t>(started, kFirstFrame + 1, kFirstFrame + 41) - kFirstFrame - 1;
        const bool atBoundary = std::binary_search(starts.begin(), starts.end(), cut);
        EXPECT_EQ(r.frames.size(), wholeFrames);
        // A cut exactly between records is no error, even though the closing record is absent.
        if (atBoundary) {
            EXPECT_EQ(r.problem, Recording::Problem::None) << r.message;
        } else {
            EXPECT_EQ(r.problem, Recording::Problem::Truncated);
            EXPECT_EQ(r.stopOffset, starts[started - 1]);
            EXPECT_NE(r.message.find("truncated at byte " + std::to_string(starts[started - 1])),
                      std::string::npos)
                << r.message;
        }
    }

    // The replay of a cut recording runs its whole frames exactly as recorded, then says where it stopped.
    const size_t cut = starts[kFirstFrame + 25] + 7;
    // Frame 26 begins at starts[27], so this cut leaves 25 whole frames and 7 bytes of the next.
    const fs::path cutPath = run.dir / "cut.rec";
    std::ofstream(cutPath, std::ios::binary) << bytes.substr(0, cut);
    const ReplayResult r = replay(cutPath.string(), run.dir.path(), run.assets());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("truncated at byte " + std::to_string(starts[kFirstFrame + 25])), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the 25 whole frames"), std::string::npos) << r.err;
    const std::string fullTrace = readAll(run.trace);
    const std::vector<size_t> traceLines = recordStarts(fullTrace);
    // The trace has a line for each frame, so the replay must match the first 25 lines of the
    // recorded run's trace byte for byte.
    EXPECT_EQ(r.trace, fullTrace.substr(0, traceLines[25]));
}

TEST(RecordingFile, DamagedRecordsAreReportedWithFrameAndOffsetAndNothingIsReplayed) {
    RecordedRun run;
    run.record(20);
    const std::string bytes = readAll(run.recording);
    const std::vector<size_t> starts = recordStarts(bytes);
    const size_t at = starts[kFirstFrame + 7];  // the record of frame 8

    struct Case {
        const char* name;
        // Edits the copy in place. The flipped bit turns the 8 into a 9, still good JSON of the
        // same length, so only the checksum can tell. Erasing a whole record leaves its neighbours
        // intact, so only the frame numbers give it away, and frame 9 then starts at the offset
        // where frame 8 was.
        std::function<void(std::string&)> damage;
        const char* message;
    } cases[] = {
        {"flipped bit in the JSON", [&](std::string& b) { b[b.find("\"f\":8", at) + 4] ^= 1; }, "checksum"},
        {"length too short", [&](std::string& b) { b[at] = static_cast<char>(b[at] - 1); }, "length says"},
        {"garbage prefix", [&](std::string& b) { b[at] = 'x'; }, "no record length"},
        {"frame left out", [&](std::string& b) { b.erase(at, starts[kFirstFrame + 8] - at); },
         "frame 9 where frame 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = bytes;
        c.damage(damaged);
        const Recording r = Recording::parse(damaged, "bad.rec");
        EXPECT_EQ(r.problem, Recording::Problem::Corrupted);
        // Even the seven good frames before the damage are dropped, unlike with a truncated file.
        EXPECT_TRUE(r.frames.empty());
        EXPECT_NE(r.message.find("bad.rec"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("byte " + std::to_string(at)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("frame 8"), std::string::npos) << r.message;
    }

    std::string damaged = bytes;
    cases[0].damage(damaged);
    const fs::path p = run.dir / "bad.rec";
    std::ofstream(p, std::ios::binary) << damaged;
    const ReplayResult r = replay(p.string(), run.dir.path(), run.assets());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("frame 8 at byte " + std::to_string(at) + " is corrupted"), std::string::npos)
        << r.err;
    // replay() deletes any old trace first, so an empty one means that no frame was run.
    EXPECT_TRUE(r.trace.empty());
}

TEST(RecordingFile, KilledRunLeavesEveryFrameItFinished) {
    te::testing::TempDir dir;
    const std::string path = (dir / "killed.rec").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit or a signal, never by returning, or it would carry on running
    // the parent's remaining tests.
    if (child == 0) {
        std::string error;
        auto writer = tessera::RecordingWriter::create(path, error);
        if (!writer) _exit(2);
        te::Scene scene;
        auto rec = tessera::Recorder::start(scene, std::move(*writer), nlohmann::json::object());
        for (int f = 1; f <= 17; ++f) {
            scene.input().push({te::InputEvent::Type::PointerDown, {1.0f * f, 2.0f}});
            scene.step(frameTime(f));
        }
        // SIGKILL runs no destructors and flushes no buffers, so the frames found later must have
        // left the process as each step finished.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const Recording r = Recording::load(path);
    EXPECT_EQ(r.problem, Recording::Problem::None) << r.message;
    ASSERT_EQ(r.frames.size(), 17u);
    // The closing record is written at an orderly end, which this run never reached.
    EXPECT_FALSE(r.end);
    // Each press has its frame number as x, so frame 17, at index 16, must hold 17.
    EXPECT_EQ(r.frames[16].inputs.at(0).position.x, 17.0f);
}
