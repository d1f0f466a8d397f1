// Recording and replay of whole runs. First the scripted probe game of RecordingFixture.h (frame
// times, outcomes, the wall clock, refused recordings, the data folder's snapshot), then the real
// game: a bot run of two levels, a rewarded skip with a settings server, a recording cut short.
#include "app/run/RecordingRun.h"
#include "app/RunTessera.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <random>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/recording/RecordingFile.h"
#include "app/recording/RecordingFixture.h"
#include "app/run/DataFolderLock.h"
#include "app/run/GameSession.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/local/LocalNotifications.h"
#include "engine/platform/sqlite/SqliteSnapshot.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "services/Custom_Advertisment.h"
#include "support/game/AssetsCopy.h"
#include "support/TestSigner.h"

using namespace tessera;

using namespace recording_fixture;

// Records the probe game, replays it in another folder and compares trace and settings with those
// of the recorded run. The literal settings checked at the end show that the game really received
// its outcomes, since two runs that both missed them would agree too.
TEST(RecordingRun, ReplayWithoutAnyServerGivesTheSameTraceAndStoredSettings) {
    RecordedRun run;
    run.record();
    const std::string recordedTrace = readAll(run.trace);
    // Two empty traces would compare equal further down, so the recorded one must hold something.
    ASSERT_FALSE(recordedTrace.empty());

    // Today's scene data differs from the recorded run's: the replay must use the recorded copy.
    std::ofstream(run.assets() / "data" / "tuning.json") << R"({"speed": 3})";
    // The recording run may have asked the network already. Setting the count to 0 here leaves
    // only what the replay asks.
    FakeAdNetwork::asked = 0;
    const ReplayResult r = replay(run.recording, run.dir.path(), run.assets());

    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FakeAdNetwork::asked, 0) << "the replay asked the ad network";
    EXPECT_EQ(r.trace, recordedTrace);
    EXPECT_EQ(r.prefs, run.finalPrefs);
    // The differing asset is reported but does not fail the replay, whose exit code is still 0.
    EXPECT_NE(r.err.find("tuning.json differs"), std::string::npos) << r.err;

    // The run did what the comparison relies on: the outcomes arrived at their frames.
    auto has = [&](const std::string& line) {
        // Looks for the whole line, so a setting with the right name and a wrong value does not
        // pass.
        return std::find(r.prefs.begin(), r.prefs.end(), line) != r.prefs.end();
    };
    EXPECT_TRUE(has("config=2:0:0:{\"FREQUENCY_NUMBER\":3}/200/yes"));
    EXPECT_TRUE(has("levelFrame=0:33:0:")) << "the late answer is delivered in the frame it came";
    // The last byte, 0xC3, opens a two-byte UTF-8 character that never follows. An answer body
    // that is not valid UTF-8 must come through the JSON records unchanged.
    EXPECT_TRUE(has("level=2:0:0:" + std::string("busy\xc3", 5) + "/503/"));
    EXPECT_TRUE(has("skipFrame=0:40:0:"));
    EXPECT_TRUE(has("remote=2:0:0:{\"FREQ\":3}"))
        << "an outcome of the scene's creation is due before it is built";
    EXPECT_TRUE(has("launches=0:5:0:"));
    EXPECT_TRUE(has("pauses=0:1:0:"));
    EXPECT_TRUE(has("quit=0:60:0:"));
    EXPECT_TRUE(has("speed=2:0:0:{\"speed\": 2}"));
}

// Reads the recording back through Recording::load instead of replaying it, so a fault in what is
// written shows up here apart from any fault in the replay.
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
        // Frames are numbered from 1 and the vector from 0, so frame 25 is frames[24]. The checks
        // on lifecycle events below use the same shift.
        const auto& fr = rec.frames[static_cast<size_t>(f - 1)];
        EXPECT_EQ(fr.frame, f);
        // The frame time is compared exactly, not nearly: a time rounded on its way to the file
        // would make the replay compute other values than the run did.
        EXPECT_EQ(fr.realDt, frameTime(f)) << "frame " << f;
    }
    EXPECT_EQ(rec.frames[23].before.size(), 0u);
    ASSERT_EQ(rec.frames[24].before.size(), 2u) << "pause and resume came between frames 24 and 25";
    // The closing record is optional in a loaded recording, so its presence has to be settled
    // before it is read below.
    ASSERT_TRUE(rec.end);
    ASSERT_EQ(rec.end->before.size(), 1u);
    // The quit came after frame 30. No later frame could carry it, so it is held by the closing
    // record.
    EXPECT_EQ(rec.end->before[0], tessera::RecordedFrame::Lifecycle::Quit);
}

// Here the test gives the run a start time, and the clock moves one second a frame: frame 1 is at
// kStart + 1000 and frame 12 at kStart + 12,000. The recorder must leave that clock as it finds it
// and store its time with every frame.
TEST(RecordingRun, WallClockPinnedByItsOwnerStaysTheirsAndIsReplayed) {
    RecordedRun run;
    constexpr int64_t kStart = 1'700'000'000'000;
    run.record(12, kStart);
    // Still pinned after the run is over: the recorder must not release a clock it did not pin.
    EXPECT_TRUE(te::WallClock::pinned());
    EXPECT_EQ(te::WallClock::nowMs(), kStart + 12'000);
    // The pin holds for the whole process. Without this release the replay below and later tests
    // would start with a clock stopped at this run's last time.
    te::WallClock::pin(std::nullopt);

    const tessera::Recording rec = tessera::Recording::load(run.recording);
    ASSERT_EQ(rec.frames.size(), 12u);
    EXPECT_EQ(rec.header.value("startWallMs", 0LL), kStart);
    for (const auto& f : rec.frames) EXPECT_EQ(f.wallMs, kStart + f.frame * 1000) << "frame " << f.frame;
    const ReplayResult r = replay(run.recording, run.dir.path(), run.assets());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.trace, readAll(run.trace));
    EXPECT_EQ(r.prefs, run.finalPrefs);
}

// Each case is a file that must be turned down with exit code 1 and a message naming both the file
// and the reason. Most cases leave their bytes empty in the table, since they need a computed
// length and checksum; those are filled in by index afterwards, so a case inserted in the middle
// shifts the indexes.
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
        {"malformed header", "", "malformed"},
        {"bad screen size", "", "screen size 9x9"},
        {"version 2^40", "", "format version 1099511627776 is newer"},
        {"negative version", "", "format version -4294967295 is not valid"},
        {"version 0", "", "format version 0 is not valid"},
        {"frame time", "", "frame time 1e-30 s is not from 0.0001 to 1"},
        {"nested 100,000 deep", "", "the record is nested deeper than 64 levels"},
        {"stored settings past the cap", "",
         "the stored-settings snapshot holds 1000001 settings, more than the 1000000 taken"},
    };
    // A record is the length of its JSON, a CRC-32 in eight hex digits, the JSON and a newline.
    // The version 2 header below is 26 characters long, so its line starts with 26. With a correct
    // length and checksum the refusal must come from the content, not from a corrupted record.
    auto asRecord = [](const std::string& json) {
        return fmt::format("{} {:08x} {}\n", json.size(), tessera::crc32(json), json);
    };
    cases[0].bytes = asRecord(R"({"t":"header","version":2})");
    cases[3].bytes = asRecord(R"({"t":"header","version":1,"width":"wide"})");
    cases[4].bytes = asRecord(R"({"t":"header","version":1,"width":9,"height":9})");
    // 2^40 has only zeros in its low 32 bits, so a version narrowed to 32 bits would be read as 0
    // and give another message.
    cases[5].bytes = asRecord(R"({"t":"header","version":1099511627776})");
    // Narrowed to 32 bits this number becomes 1, the version that the other headers here use. The
    // refusal shows that the full value is looked at.
    cases[6].bytes = asRecord(R"({"t":"header","version":-4294967295})");
    cases[7].bytes = asRecord(R"({"t":"header","version":0})");
    cases[8].bytes = asRecord(R"({"t":"header","version":1,"frameDt":1e-30})");
    // The brackets balance, so the text is well-formed JSON and its depth alone is the reason to
    // refuse it.
    cases[9].bytes = asRecord(R"({"t":"header","version":1,"options":)" + std::string(100000, '[') +
                              std::string(100000, ']') + "}");
    std::string rows;
    // The loop runs up to and including kMaxRows, which gives one row more than the limit:
    // 1,000,001 against 1,000,000.
    for (size_t i = 0; i <= te::SqliteSnapshot::kMaxRows; ++i) rows += R"({"k":"a","int":1},)";
    // Drops the comma after the last row, which JSON does not allow. With it the header would be
    // refused as malformed and the limit never reached.
    rows.pop_back();
    cases[10].bytes = asRecord(R"({"t":"header","version":1,"prefs":[)" + rows + "]}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / (std::string(c.name) + ".rec");
        std::ofstream(p, std::ios::binary) << c.bytes;
        const ReplayResult r = replay(p.string(), dir.path(), dir.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // An empty trace shows that the refusal came before any frame was traced.
        EXPECT_TRUE(r.trace.empty());
    }
}

namespace {

// Turns an edited record back into a line of a recording. Length and checksum are taken from the
// new text, because an edit changes both and dump() may also write the keys in another order than
// before.
std::string asRecord(const nlohmann::json& j) {
    const std::string text = j.dump();
    return fmt::format("{} {:08x} {}\n", text.size(), tessera::crc32(text), text);
}

// Every event of the data folder's outbox as `tessera events` shows it, with its sent flag.
std::vector<std::string> eventLines(const fs::path& dataDir) {
    te::EventOutbox& outbox = te::EventOutbox::shared();
    EXPECT_TRUE(outbox.open(dataDir.string()));
    std::vector<std::string> lines;
    for (const te::OutboxEvent& e : outbox.tail()) lines.push_back(e.line() + (e.sent ? " (sent)" : ""));
    outbox.close();
    return lines;
}

// Gives one line for each pending notification, such as "4 1800000000000 Your gift is ready", so
// that two folders can be compared as plain lists.
std::vector<std::string> pendingNotifications(const fs::path& dataDir) {
    te::LocalNotifications& notes = te::LocalNotifications::shared();
    EXPECT_TRUE(notes.open(dataDir.string()));
    std::vector<std::string> out;
    for (const te::LocalNotification& n : notes.pending())
        out.push_back(std::to_string(n.id) + " " + std::to_string(n.dueMs) + " " + n.title);
    notes.close();
    return out;
}

}  // namespace

// Fills one data folder before the recording starts and another before the replay. Afterwards the
// second must hold the game's state from the first and nothing of its own. The later cases edit
// the snapshot in the recording's header and replay over the folder that is left.
TEST(RecordingRun, ReplayStartsFromTheRecordedStoresAndFilesOfTheDataFolder) {
    RecordedRun run;
    const fs::path played = run.dir / "played", replayed = run.dir / "replayed";
    // The length is given because the picture holds a zero byte: without it the string would end
    // after four bytes. The bytes are not valid UTF-8 either, so the snapshot has to carry binary
    // files as they are.
    const std::string cached = "gorvixDemo_XML_CONSTANTS_Android.xml", picture("\x89PNG\0\xff", 6);
    fs::create_directories(played / "previews");  // not the game's: neither recorded nor replaced
    {
        te::EventOutbox& outbox = te::EventOutbox::shared();
        ASSERT_TRUE(outbox.open(played.string()));
        // One event is marked as sent and the next is not, so the comparison of event lines also
        // covers the sent flag.
        outbox.markSent({outbox.append("analytics", "level_start", {{"level", int64_t{3}}})});
        outbox.append("attribution", "install", {{"gain", 0.1}});
        outbox.close();
        te::LocalNotifications& notes = te::LocalNotifications::shared();
        ASSERT_TRUE(notes.open(played.string()));
        te::LocalNotification n;
        n.id = 4;
        n.dueMs = 1'800'000'000'000;
        n.title = "Your gift is ready";
        notes.schedule(n);
        notes.close();
    }
    std::ofstream(played / cached) << "<cached settings/>";
    std::ofstream(played / "1920Char0.png", std::ios::binary) << picture;
    std::ofstream(played / "previews" / "p1.png", std::ios::binary) << picture;
    std::ofstream(played / "notes.txt") << "the player's own";
    std::ofstream(played / "tessera.log") << "the log of the run before";
    std::ofstream(played / "remote_config.json") << R"({"active":{"values":{"FREQ":3},"timeMs":1}})";
    // Recording starts only now, with the stores closed and the files written, because the
    // snapshot is of the folder as the run finds it.
    run.record(10);

    // The replay's folder holds another game's state, which must not leak into the replay.
    fs::create_directories(replayed);
    {
        te::EventOutbox& outbox = te::EventOutbox::shared();
        ASSERT_TRUE(outbox.open(replayed.string()));
        outbox.append("analytics", "stale");
        outbox.close();
    }
    std::ofstream(replayed / "1920Char7.png") << "from another run";
    // With false the replay works on the folder as it stands, including the stale event and
    // picture put there above.
    const ReplayResult r = replay(run.recording, run.dir.path(), run.assets(), false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.prefs, run.finalPrefs);
    // Two events and not three: the stale one is gone. The count also keeps the comparison on the
    // next line from passing on two empty lists.
    EXPECT_EQ(eventLines(replayed).size(), 2u);
    EXPECT_EQ(eventLines(replayed), eventLines(played));
    EXPECT_EQ(pendingNotifications(replayed), pendingNotifications(played));
    EXPECT_EQ(pendingNotifications(replayed).size(), 1u);
    EXPECT_EQ(readAll(replayed / cached), "<cached settings/>");
    EXPECT_EQ(readAll(replayed / "1920Char0.png"), picture);
    EXPECT_EQ(readAll(replayed / "remote_config.json"), readAll(played / "remote_config.json"))
        << "cached remote values are the game's, recorded and replayed";
    // The name is one the game uses, but the recording has no such file. The folder is replaced,
    // not merged with the snapshot.
    EXPECT_FALSE(fs::exists(replayed / "1920Char7.png"));
    EXPECT_FALSE(fs::exists(replayed / "previews"));
    EXPECT_FALSE(fs::exists(replayed / "notes.txt"));
    EXPECT_FALSE(fs::exists(replayed / "tessera.log")) << "the debug log is no store";

    // Recordings with other snapshots, replayed over what the first replay left.
    const std::string bytes = readAll(run.recording);
    const tessera::Recording rec = tessera::Recording::load(run.recording);
    // Everything after the first newline is kept byte for byte, so only the header record is
    // written anew in the cases below.
    const std::string frames = bytes.substr(bytes.find('\n') + 1);
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        int code;
        const char* message;
    } cases[] = {
        // Made before the snapshot held more than the stored settings: the stores start empty.
        {"older recording", [](nlohmann::json& h) { h.erase("snapshot"); }, 0, ""},
        {"file outside the data folder",
         [](nlohmann::json& h) {
             h["snapshot"]["files"] = {{"../escaped.txt", "x"}};
         },
         1, "'../escaped.txt'"},
        {"file over a store",
         [](nlohmann::json& h) {
             // A plain file of this name would land where the outbox keeps its database, so the
             // snapshot may not bring one.
             h["snapshot"]["files"] = {{"events.db", "x"}};
         },
         1, "'events.db'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy of the header, so one edit does not carry over into the
        // next.
        nlohmann::json header = rec.header;
        c.edit(header);
        const fs::path edited = run.dir / "edited.rec";
        std::ofstream(edited, std::ios::binary) << asRecord(header) << frames;
        const ReplayResult e = replay(edited.string(), run.dir.path(), run.assets(), false);
        EXPECT_EQ(e.code, c.code) << e.err;
        // The accepted case has an empty message, which find() reports at position 0, so this
        // check passes for it without a special case.
        EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
        // The replayed folder lies directly in run.dir, so "../escaped.txt" would end up here.
        EXPECT_FALSE(fs::exists(run.dir / "escaped.txt"));
        // The checks that follow are for a recording that was accepted. A refused one has put no
        // new state in the folder to look at.
        if (c.code != 0) continue;
        EXPECT_TRUE(eventLines(replayed).empty());
        EXPECT_TRUE(pendingNotifications(replayed).empty());
        EXPECT_FALSE(fs::exists(replayed / cached));
        EXPECT_EQ(e.prefs, run.finalPrefs);
    }
}

// A replay replaces what the data folder holds, so it must first make sure that everything there
// belongs to the game. Each case puts one foreign entry among the game's own files and expects a
// refusal that names it and leaves all the entries in place.
TEST(RecordingRun, ReplayRefusesADataFolderHoldingAnythingButTheGamesOwnFiles) {
    RecordedRun run;
    run.record(5);
    const fs::path replayed = run.dir / "replayed";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* entry;
    } cases[] = {
        {"a document", [&] { std::ofstream(replayed / "thesis.odt") << "years of work"; }, "thesis.odt"},
        {"a folder",
         [&] { fs::create_directories(replayed / ".ssh"), std::ofstream(replayed / ".ssh" / "id") << "key"; },
         ".ssh"},
        {"a link named like a store",
         [&] { fs::create_symlink(run.dir / "elsewhere.db", replayed / "events.db"); }, "events.db"},
        {"a picture of the player", [&] { std::ofstream(replayed / "holiday.png") << "photo"; },
         "holiday.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so that the case's own entry is the only foreign
        // one and must be the one named in the message.
        fs::remove_all(replayed);
        fs::create_directories(replayed);
        std::ofstream(replayed / "tessera.log") << "the game's";
        // A damaged store that was moved aside counts as the game's own file. If it did not, the
        // message could name this file instead of the case's entry.
        std::ofstream(replayed / "prefs-damaged-2.db") << "the game's";
        c.make();
        std::vector<std::string> before;
        // Listed with subfolders, so a file inside the foreign folder is checked as well as the
        // folder itself.
        for (auto& e : fs::recursive_directory_iterator(replayed)) before.push_back(e.path().string());
        const ReplayResult r = replay(run.recording, run.dir.path(), run.assets(), false);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(
            r.err.find("--data-dir " + replayed.string() + " holds '" + c.entry +
                       "', which is not the game's; a replay replaces the data folder's contents, so give "
                       "it an empty folder"),
            std::string::npos)
            << r.err;
        // The link in one case points to a file that does not exist. Checking the path directly
        // would follow the link and report it missing, so the state of the link itself is asked
        // for.
        for (const std::string& p : before) EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
        EXPECT_EQ(readAll(replayed / "tessera.log"), "the game's") << "nothing replaced before the refusal";
    }
    // The game's own files alone are fine.
    fs::remove_all(replayed);
    fs::create_directories(replayed);
    // These names passed beside a foreign entry or in an earlier replay; here they are all the
    // folder holds, and the replay must accept it.
    std::ofstream(replayed / "tessera.log") << "the game's";
    std::ofstream(replayed / "gorvixDemo_XML_CONSTANTS_Android.xml") << "<CONSTATNS/>";
    std::ofstream(replayed / "remote_config.json") << "{}";
    const ReplayResult own = replay(run.recording, run.dir.path(), run.assets(), false);
    EXPECT_EQ(own.code, 0) << own.err;
}

// The lock must be taken before the replay touches the folder. The test holds the lock itself,
// lets a replay fail on it, compares the folder's files before and after, then lets go and expects
// the same replay to work.
TEST(RecordingRun, AReplayOnAFolderAnotherGameHoldsChangesNothingAndExitsAsASecondGame) {
    RecordedRun run;
    run.record(5);
    const fs::path replayed = run.dir / "replayed";
    // This replay fills the folder first, so that the refused one below has stores it could harm.
    ASSERT_EQ(replay(run.recording, run.dir.path(), run.assets()).code, 0);
    // The folder's game has gone on since: its progress is not the recording's.
    te::PlayerPrefs::open(replayed.string());
    // Without this change the folder would hold the recording's own result, and a replay that
    // wrongly ran could leave the same settings behind unnoticed.
    te::PlayerPrefs::setInt("launches", 99);
    te::PlayerPrefs::close();
    auto contents = [&] {
        std::map<std::string, std::string> files;
        // Maps file names to their bytes, so a file that was added, removed or rewritten makes the
        // two maps differ.
        for (auto& e : fs::directory_iterator(replayed)) files[e.path().filename().string()] = readAll(e.path());
        return files;
    };
    // Taken before the lock file is opened below, which may create it. The comparison at the end
    // therefore also needs tessera.lock to be there from the earlier runs.
    const auto before = contents();

    // Held as a running game holds it: an flock on another open file.
    const int held = ::open((replayed / "tessera.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the call fail at once if the lock is still held from an earlier run, where a
    // plain lock would leave the test waiting.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const ReplayResult r = replay(run.recording, run.dir.path(), run.assets(), false);
    ::close(held);
    // The folder in use has an exit code of its own, which sets it apart from a recording that
    // cannot be replayed.
    EXPECT_EQ(r.code, tessera::DataFolderLock::kFolderInUseExit);
    EXPECT_NE(r.err.find("another Tessera is already running on the data folder " + replayed.string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(contents(), before);

    // Let go, the same replay runs.
    EXPECT_EQ(replay(run.recording, run.dir.path(), run.assets(), false).code, 0);
}

// Changes one value in an otherwise sound recording. The replay goes through, notices that its own
// step differs from the recorded one, and must report that through the exit code as well as the
// message.
TEST(RecordingRun, AReplayThatDivergesFromItsRecordingSaysSoAndFails) {
    RecordedRun run;
    run.record(10);
    // The recording says frame 3 took another game time step than the replay will.
    std::istringstream in(readAll(run.recording));
    std::string edited, line;
    while (std::getline(in, line)) {
        // The JSON starts after the second space. In a line that begins with 26 and eight hex
        // digits the spaces are at 2 and 11, so the JSON starts at 12.
        nlohmann::json j = nlohmann::json::parse(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        // Records without an "f" give -1 and stay as they are, which lets the header pass through
        // the same loop.
        if (j.value("f", -1) == 3) j["dt"] = 0.5;
        // The changed record needs a new checksum; with the old one the file would be refused as
        // corrupted before the replay could compare anything.
        edited += asRecord(j);
    }
    const fs::path path = run.dir / "diverged.rec";
    std::ofstream(path, std::ios::binary) << edited;
    const ReplayResult r = replay(path.string(), run.dir.path(), run.assets(), false);
    EXPECT_EQ(r.code, 1);
    // The count is 1: only the edited frame differs, and the frames after it still match their
    // records.
    EXPECT_NE(r.err.find(path.string() + ": 1 frames or requests differed from the recording"),
              std::string::npos)
        << r.err;
}

namespace {

using app_test::CommandRun;
using app_test::runTessera;

// Opens the settings of a finished run and closes them again, because PlayerPrefs serves one
// folder at a time for the whole process and the next game opens its own.
std::vector<std::string> storedSettingsIn(const fs::path& dataDir) {
    te::PlayerPrefs::open(dataDir.string());
    std::vector<std::string> lines = prefsLines();
    te::PlayerPrefs::close();
    return lines;
}

}  // namespace

namespace {

// A catalogue of two small pictures with two holes each in the middle, so that the bot is done in
// seconds. Rows top first: '#' an opaque pixel (a hole).
fs::path tinyCatalogue(const fs::path& into) {
    fs::create_directories(into);
    const std::vector<std::vector<std::string>> levels = {
        {"........", "........", "........", "...##...", "........", "........", "........", "........"},
        {"........", "........", "........", "...#....", "...#....", "........", "........", "........"}};
    for (size_t i = 0; i < levels.size(); ++i) {
        te::Picture p(8, 8);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (levels[i][static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                    p.setPixel(x, y, te::Color(0.8f, 0.2f, 0.2f, 1));
        // The files are numbered from 1, so index 0 becomes level1.png and index 1 becomes
        // level2.png.
        EXPECT_TRUE(te::Png::write((into / fmt::format("level{}.png", i + 1)).string(), p));
    }
    return into;
}

size_t linesStartingWith(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    size_t n = 0;
    // rfind with position 0 can match only at the start of the line, so it tests for a prefix. The
    // comparison adds 1 or 0 to the count.
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
}

}  // namespace

// Plays two levels with the bot through the command line, replays the recording into a second
// folder, and compares trace, stored settings and the output of the events command.
TEST(RecordingRun, HeadlessBotRunOfTheGameReplaysToTheSameTraceSettingsAndEvents) {
    te::testing::TempDir dir;
    const CommandRun played =
        runTessera({"--headless", "--autoplay", "--levels", "2", "--seconds", "600", "--catalog",
                    tinyCatalogue(dir / "levels").string(), "--data-dir", (dir / "played").string(),
                    "--record", (dir / "run.rec").string(), "--trace", (dir / "run.trace").string()});
    // The probes are shared by the whole process. Those of the finished game are dropped here so
    // that they do not end up in the next run's trace.
    tessera::TraceProbes::clear();
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(linesStartingWith(played.out, "level="), 2u) << played.out;
    // Neither the catalogue nor the number of levels nor the bot is named here. The replay has to
    // take all of that from the recording.
    const CommandRun replayed =
        runTessera({"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "replayed").string(),
                    "--trace", (dir / "replay.trace").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    tessera::TraceProbes::clear();

    const std::string trace = readAll(dir / "run.trace");
    EXPECT_NE(trace.find("\"CurrentLevel\":1,\"PaintedCounter\":"), std::string::npos)
        << "the game's probes are traced";
    // The game starts at level 1, so two completed levels take it to 3.
    EXPECT_NE(trace.find("\"CurrentLevel\":3,"), std::string::npos) << "two levels completed";
    EXPECT_EQ(readAll(dir / "replay.trace"), trace);
    EXPECT_EQ(storedSettingsIn(dir / "replayed"), storedSettingsIn(dir / "played"));
    const CommandRun eventsPlayed = runTessera({"events", "--data-dir", (dir / "played").string()});
    const CommandRun eventsReplayed = runTessera({"events", "--data-dir", (dir / "replayed").string()});
    // Two empty outputs would be equal, so the played run must first show an event about a level.
    EXPECT_NE(eventsPlayed.out.find("level"), std::string::npos) << eventsPlayed.out;
    EXPECT_EQ(eventsReplayed.out, eventsPlayed.out);
}

namespace {

// A copy of the shipped assets with `edit` applied to its services.json.
fs::path assetsWithServices(const fs::path& into, const std::function<void(nlohmann::json&)>& edit) {
    const te::testing::AssetsCopy copy(into);
    nlohmann::json services = nlohmann::json::parse(readAll(copy.data("services.json")));
    edit(services);
    copy.write("services.json", services.dump(2));
    return copy.path();
}

// Drives the real game as a finger would, frame by frame.
struct Finger {
    te::Scene& scene;
    te::SceneRunner runner;
    tessera::GameSession& session;

    // Asks before each step, so a condition that already holds costs no frame, and asks once more
    // after the last step. A condition that is always false therefore runs exactly maxFrames
    // frames, which is how the callers wait for a fixed time.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runner.step();
            // The session has work of its own after every frame, so the frames must go through
            // this function; stepping the runner alone would leave that work out.
            session.afterFrame();
        }
        return done();
    }
    // Press and release are two frames apart, so the scene sees the finger held down before it is
    // lifted. A tap takes four frames in all.
    void tap(te::Vector2 at) {
        scene.input().push({te::InputEvent::Type::PointerDown, at});
        stepUntil([] { return false; }, 2);
        scene.input().push({te::InputEvent::Type::PointerUp, at});
        stepUntil([] { return false; }, 2);
    }
    // The first button under the named object, where a finger would press it; nullopt when hidden.
    std::optional<te::Vector2> buttonAt(const char* name) const {
        // Hidden covers more than a missing object: an inactive parent, no button below the
        // object, or a button that does not take presses at the moment also give nullopt. Callers
        // can wait on this until a press would have an effect.
        te::GameObject* go = scene.find(name);
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        std::vector<te::Button*> buttons;
        go->getComponentsInChildren<te::Button>(buttons);
        if (buttons.empty() || !buttons[0]->interactable()) return std::nullopt;
        return buttons[0]->getComponent<te::RectTransform>()->screenPosition();
    }
};

}  // namespace

// Two outside sources feed this run, a settings server and an ad network. The run is driven in the
// process itself, since the server is scripted. The replay then goes through the command line with
// neither of them and must still reach the same level, settings, cached file and events.
TEST(RecordingRun, RewardedSkipWithASettingsServerReplaysWithoutServerOrAdNetwork) {
    te::testing::TempDir dir;
    const fs::path played = dir / "played", replayed = dir / "replayed";
    const std::string rec = (dir / "run.rec").string();
    // The ad network of this run: every rewarded load fills half a second after it was asked, and
    // the video pays out after two seconds.
    const fs::path assets = assetsWithServices(dir / "assets", [](nlohmann::json& s) {
        auto& net = s["Custom_AdMediation"]["adNetwork"];
        net["rewarded"] = {{"fillDelaySeconds", 0.5}, {"fillRate", 1.0}};
        net["rewardedSeconds"] = 2;
    });
    // The settings server answers with a tuning record of its own.
    ASSERT_EQ(runTessera({"settings", "export", (dir / "served.xml").string()}).code, 0);
    std::string served = readAll(dir / "served.xml");
    const size_t at = served.find("<FREQUENCY_NUMBER>");
    ASSERT_NE(at, std::string::npos);
    // Replaces the text from the opening tag up to the next '<', which starts the closing tag.
    // Searching from at + 1 skips the '<' of the opening tag itself, so only the number between
    // the tags changes, to 7.
    served.replace(at, served.find('<', at + 1) - at, "<FREQUENCY_NUMBER>7");
    auto server = std::make_shared<te::ScriptedHttpClient>();
    te::HttpResponse answer;
    answer.status = 200;
    answer.body = served;
    server->respond("http://settings.test/gorvixDemo_XML_CONSTANTS_Android.xml", answer);
    // Signed as the team signs what it serves; the recording keeps the key of the assets it ran with.
    const te::testing::TestSigner signer;
    signer.trustIn(assets);
    te::HttpResponse signature;
    signature.status = 200;
    // Signed after the number was changed: the signature has to cover the bytes that the server
    // really sends.
    signature.body = signer.sign(served);
    server->respond("http://settings.test/gorvixDemo_XML_CONSTANTS_Android.xml.sig", signature);

    tessera::AppOptions o;
    o.headless = true;
    o.dataDir = played.string();
    o.assetsDir = assets.string();
    o.settingsServer = "http://settings.test";
    o.record = rec;
    o.trace = (dir / "run.trace").string();
    // Declared outside the block because the value is read while the game is running and checked
    // after it is gone.
    int storedLevel = 0;
    {
        // The order of the declarations in this block matters. The scene comes first and so is
        // destroyed last, after the session, the tracer and the recording that were made on it.
        // The recording starts before the session, so that it also covers what happens while the
        // game is being built.
        te::Scene scene;
        scene.input().screenWidth = o.width;
        scene.input().screenHeight = o.height;
        std::string error;
        auto recording = tessera::startRecording(o, scene, error, server);
        ASSERT_TRUE(recording) << error;
        auto tracer = tessera::startTrace(o, scene, error);
        ASSERT_TRUE(tracer) << error;
        tessera::GameSession session(scene, o);
        ASSERT_TRUE(session.ok());
        Finger finger{scene, te::SceneRunner(scene, o.frameDt), session};
        auto* pc = PlayerController::instance;
        // Both objects are used through their pointers below, so the test stops here if the game
        // did not create them.
        ASSERT_TRUE(pc && Level_Creator::instance);
        finger.stepUntil([] { return false; }, 30);
        // The first touch starts the level; then the skip button shows.
        finger.tap({o.width * 0.5f, o.height * 0.6f});
        ASSERT_TRUE(finger.stepUntil([&] { return finger.buttonAt("skipBtn").has_value(); }, 300));
        ASSERT_TRUE(finger.stepUntil(
            [] {
                return Custom_Advertisment::instance &&
                       Custom_Advertisment::instance->isRewardVideoAvailable();
            },
            600));
        finger.stepUntil([] { return false; }, 30);  // the skip button takes taps once it has settled
        finger.tap(*finger.buttonAt("skipBtn"));
        const te::AdNetwork& ads = scene.system<te::AdNetwork>();
        // Waits for the rewarded video in particular, since closing another kind of ad would not
        // earn the skip.
        ASSERT_TRUE(finger.stepUntil([&] { return ads.showing() && ads.showing()->rewarded; }, 600));
        ASSERT_TRUE(finger.stepUntil([&] { return finger.buttonAt("ad close").has_value(); }, 60));
        finger.tap(*finger.buttonAt("ad close"));
        // The level number alone is not enough to go on: the reset to the new level has to be over
        // too, so that the frames after it show the level in play.
        ASSERT_TRUE(finger.stepUntil(
            [&] { return Level_Creator::instance->CurrentLevel == 2 && !pc->isReseting; }, 1200));
        finger.stepUntil([] { return false; }, 60);
        storedLevel = te::CheckedPrefs::getInt("CurrentLevel", 0);
        EXPECT_FALSE(ads.showing());
        scene.applicationQuit();
    }
    // The shared HTTP client outlives the scene. Clearing it takes the scripted server away, so
    // the replay cannot get its answers from there.
    te::HttpClient::setShared(nullptr);
    tessera::TraceProbes::clear();
    EXPECT_EQ(storedLevel, 2) << "the rewarded skip advanced the stored level";
    EXPECT_EQ(readAll(played / "gorvixDemo_XML_CONSTANTS_Android.xml"), served)
        << "the server's record is cached";

    // The recording holds what came from outside: the server's answer (the file and its signature)
    // and the network's fill.
    const tessera::Recording recording = tessera::Recording::load(rec);
    ASSERT_EQ(recording.problem, tessera::Recording::Problem::None) << recording.message;
    int answers = 0, rewardedFills = 0;
    for (const auto& f : recording.frames)
        for (const auto& [channel, value] : f.outcomes) {
            // The channel is tested first, and the fields are read only when it matches, because
            // outcomes of other channels may have another form. Each match adds 1.
            answers += channel == "http" && value.value("status", 0) == 200;
            rewardedFills +=
                channel == "ads.fill" && value.value("format", -1) == 2 && value.value("filled", false);
        }
    EXPECT_EQ(answers, 2);
    // A lower limit and not an exact count, since the game may ask for a rewarded ad more than
    // once in a run.
    EXPECT_GE(rewardedFills, 1);

    // No server and no scripted network now: only the recording answers.
    const CommandRun replay = runTessera(
        {"--replay", rec, "--data-dir", replayed.string(), "--trace", (dir / "replay.trace").string()});
    tessera::TraceProbes::clear();
    ASSERT_EQ(replay.code, 0) << replay.err;
    // The messages sought below go to the game's log in the data folder, while the summary of
    // differences is in the error output, so both are searched.
    const std::string log = readAll(replayed / "tessera.log");
    EXPECT_EQ(log.find("no fill answer"), std::string::npos) << "the replay asked the ad network:\n" << log;
    EXPECT_EQ(log.find("diverged"), std::string::npos) << log;
    EXPECT_EQ(replay.err.find("differed"), std::string::npos) << replay.err;
    const std::string trace = readAll(dir / "run.trace");
    EXPECT_NE(trace.find("\"CurrentLevel\":2,"), std::string::npos);
    EXPECT_EQ(readAll(dir / "replay.trace"), trace);
    EXPECT_EQ(storedSettingsIn(replayed), storedSettingsIn(played));
    EXPECT_EQ(readAll(replayed / "gorvixDemo_XML_CONSTANTS_Android.xml"), served);
    const CommandRun eventsPlayed = runTessera({"events", "--data-dir", played.string()});
    const CommandRun eventsReplayed = runTessera({"events", "--data-dir", replayed.string()});
    // The skip has to appear among the played run's events, or the equal outputs on the next line
    // would say nothing about it.
    EXPECT_NE(eventsPlayed.out.find("LevelSkip_Reward_Video"), std::string::npos) << eventsPlayed.out;
    EXPECT_EQ(eventsReplayed.out, eventsPlayed.out);
}

// Cuts a recording of the real game at three places and replays what is left. For each cut the
// test works out from the bytes how many frames are whole and where the broken record starts, then
// expects the replay to report those same numbers and its trace to match the start of the full
// one.
TEST(RecordingRun, GameRecordingCutAtARandomByteReplaysItsWholeFramesAndSaysWhereItStopped) {
    te::testing::TempDir dir;
    const std::string rec = (dir / "run.rec").string();
    const CommandRun played =
        runTessera({"--headless", "--autoplay", "--seconds", "3", "--data-dir", (dir / "played").string(),
                    "--record", rec, "--trace", (dir / "run.trace").string()});
    ASSERT_EQ(played.code, 0) << played.err;
    tessera::TraceProbes::clear();
    const std::string bytes = readAll(rec);
    std::vector<std::string> traceLines;
    {
        std::istringstream in(readAll(dir / "run.trace"));
        for (std::string line; std::getline(in, line);) traceLines.push_back(line);
    }
    ASSERT_GT(traceLines.size(), 100u);

    // The fixed seed gives the same sequence of random numbers on every run, so a failing cut can
    // be found again.
    std::mt19937 rng(20261223);
    const size_t headerEnd = bytes.find('\n') + 1;
    for (int i = 0; i < 3; ++i) {
        // The lower end keeps the header whole, as without it there would be nothing to replay.
        // The upper end leaves out at least the last two bytes, so the closing record is always
        // broken.
        size_t cut = std::uniform_int_distribution<size_t>(headerEnd, bytes.size() - 2)(rng);
        if (bytes[cut - 1] == '\n') ++cut;  // between two records the file is whole, not cut
        SCOPED_TRACE(cut);
        // The frame records that end before the cut, and where the cut one starts.
        size_t whole = 0, cutRecord = 0;
        // Goes from newline to newline for as long as a record ends before the cut. With newlines
        // at 9, 19 and 29 and a cut at 25, the records ending at 9 and 19 are whole and the broken
        // one starts at 20. The first of them is the header, which has another "t", so one frame
        // is counted.
        for (size_t at = 0, end; (end = bytes.find('\n', at)) < cut; at = end + 1) {
            whole += bytes.substr(at, end - at).find("\"t\":\"frame\"") != std::string::npos;
            cutRecord = end + 1;
        }
        const fs::path cutRec = dir / "cut.rec";
        std::ofstream(cutRec, std::ios::binary) << bytes.substr(0, cut);
        // Removes what the previous cut's replay left behind, so each replay starts without a data
        // folder.
        fs::remove_all(dir / "replayed");
        const CommandRun r =
            runTessera({"--replay", cutRec.string(), "--data-dir", (dir / "replayed").string(), "--trace",
                        (dir / "cut.trace").string()});
        tessera::TraceProbes::clear();
        // A recording that was cut short ends with 1, even though its whole frames were replayed.
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(fmt::format("replayed {} frames", whole)), std::string::npos) << r.out;
        // The byte reported is the start of the broken record and not the place of the cut: 20 and
        // not 25 in a file cut as above.
        EXPECT_NE(r.err.find(fmt::format("truncated at byte {} ", cutRecord)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(fmt::format("the {} whole frames before it were replayed", whole)),
                  std::string::npos)
            << r.err;
        // The whole frames replayed to the same game as far as they go.
        std::vector<std::string> cutLines;
        std::istringstream in(readAll(dir / "cut.trace"));
        for (std::string line; std::getline(in, line);) cutLines.push_back(line);
        // The trace has one line for each frame replayed. The size has to be settled before the
        // comparison below, which takes its length from cutLines alone and would read past the end
        // of a shorter traceLines.
        ASSERT_EQ(cutLines.size(), whole);
        EXPECT_TRUE(std::equal(cutLines.begin(), cutLines.end(), traceLines.begin()));
    }
}
