// The command line itself: values it refuses, global options anywhere, read-only commands.
#include "app/cli/CommandLine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunTessera.h"
#include "app/recording/RecordingFile.h"
#include "engine/platform/sqlite/SqliteDb.h"
#include "engine/render/Png.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

using namespace tessera;

namespace fs = std::filesystem;
using app_test::CommandRun;
using app_test::runTessera;

namespace {

// The path is built from the source directory fixed at compile time, so the tests that pass it
// find the shipped assets whatever folder the test binary is started from.
const std::string kAssets = std::string(TESSERA_SOURCE_DIR) + "/assets";

// Reads in binary so that stores and pictures can be compared byte for byte. A file that cannot be
// opened gives an empty string rather than an exception, so a missing file shows up as a failed
// comparison in the caller.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(CommandLine, RefusesValuesThatCannotRunWithAShortExactMessage) {
    // Each case holds exactly two words, the option and its value. The trace text below relies on
    // that when it indexes the argument list.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--frame-dt", "nan"}, R"(--frame-dt: must be a number of seconds from 0.0001 to 1, not "nan")"},
        {{"--frame-dt", "1e30"}, R"(--frame-dt: must be a number of seconds from 0.0001 to 1, not "1e30")"},
        {{"--frame-dt", "1e-30"}, R"(--frame-dt: must be a number of seconds from 0.0001 to 1, not "1e-30")"},
        {{"--frame-dt", "0.016s"}, R"(--frame-dt: must be a number of seconds from 0.0001 to 1, not "0.016s")"},
        {{"--seconds", "1e400"}, R"(--seconds: must be a number of seconds from 0 to 86400, not "1e400")"},
        {{"--seconds", "-1"}, R"(--seconds: must be a number of seconds from 0 to 86400, not "-1")"},
        {{"--levels", "abc"}, R"(--levels: must be a whole number from 0 to 1000000, not "abc")"},
        {{"--levels", "2.5"}, R"(--levels: must be a whole number from 0 to 1000000, not "2.5")"},
        {{"--size", "540x960junk"},
         R"(--size: must be WIDTHxHEIGHT in pixels, each from 64 to 8192, not "540x960junk")"},
        {{"--size", "540x+960"}, R"(--size: must be WIDTHxHEIGHT in pixels, each from 64 to 8192, not "540x+960")"},
        {{"--size", "32x960"}, R"(--size: must be WIDTHxHEIGHT in pixels, each from 64 to 8192, not "32x960")"},
        {{"--data-dir", ""}, "--data-dir: needs a name, not an empty text"},
        {{"--record", ""}, "--record: needs a name, not an empty text"},
    };
    for (const Case& c : cases) {
        // With --headless first, the option under test lands at args[1] and its value at args[2].
        // It also means that a value accepted by mistake would start a run without a window.
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args[1] + " " + args[2]);
        CommandRun r = runTessera(args);
        EXPECT_NE(r.code, 0);
        // Only the first line must match exactly, so further lines of help may follow it. When
        // there is no newline, find gives npos and substr takes the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        // The limit is on all of stderr, not only the first line. The largest double written out
        // in full has 309 digits, so a range message printing that bound would go past 200
        // characters by itself.
        EXPECT_LT(r.err.size(), 200u) << "no 309-digit bounds";
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, GlobalOptionsWorkBeforeAndAfterEverySubCommand) {
    // The data folder is made in advance and left empty, because prefs and events answer a missing
    // folder with exit code 1, while an empty one gives "no stored settings" or "no events
    // recorded" and code 0.
    te::testing::TempDir dir;
    const std::string data = (dir / "data").string(), file = (dir / "s.xml").string();
    fs::create_directories(data);
    // This first export supplies the file that the "settings check" case reads, so it must succeed
    // before the table runs. The "settings export" case later writes over the same file.
    ASSERT_EQ(runTessera({"settings", "export", file, "--assets", kAssets}).code, 0);
    struct Case {
        std::vector<std::string> command;
        std::string shows;  // a piece of what the command prints when it ran with the options
    } cases[] = {
        {{"settings", "check", file}, "FUEL_BASE = "},
        {{"settings", "export", file}, "wrote "},
        {{"prefs"}, "no stored settings in " + data},
        {{"level", "show", "1"}, "level 1\n"},
        {{"heap", "PYRAMID", "20"}, "heap PYRAMID, 20 cubes"},
        {{"catalog", "check"}, "play order of"},
        {{"events"}, "no events recorded in " + data},
    };
    const std::vector<std::string> globals{"--data-dir", data, "--assets", kAssets, "--verbose"};
    for (const Case& c : cases) {
        // Both orders are tried for each command. For prefs that is "prefs --data-dir D --assets A
        // --verbose" and then "--data-dir D --assets A --verbose prefs".
        for (bool after : {true, false}) {
            std::vector<std::string> args = after ? c.command : globals;
            // Whichever list was not copied into args is appended here. Both conditions test the
            // same flag, so the two iterators come from one vector; a range made from two
            // different vectors would be undefined behaviour.
            args.insert(args.end(), after ? globals.begin() : c.command.begin(),
                        after ? globals.end() : c.command.end());
            std::string line;
            for (auto& a : args) line += a + " ";
            SCOPED_TRACE(line);
            CommandRun r = runTessera(args);
            EXPECT_EQ(r.code, 0) << r.err;
            // The two streams are joined because the table does not say on which one a command
            // prints its piece of text.
            EXPECT_NE((r.out + r.err).find(c.shows), std::string::npos) << r.out << r.err;
        }
    }
}

TEST(CommandLine, ReadingCommandsCreateNothingAndLeaveDamagedStoresAsTheyAre) {
    te::testing::TempDir dir;
    // This path is only named, not created, so that the check after each command can tell whether
    // the command made the folder itself.
    const fs::path missing = dir / "missing";
    for (const char* command : {"prefs", "events"}) {
        SCOPED_TRACE(command);
        CommandRun r = runTessera({command, "--data-dir", missing.string(), "--assets", kAssets});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("there is no data folder " + missing.string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(missing)) << "a command that reads creates no folder";
    }
    // 8192 bytes of the letter Z. An SQLite file begins with a fixed header text, so this cannot
    // be taken for a database at all, unlike otherEvents below, which is a valid database with the
    // wrong columns.
    const std::string junk(8192, '\x5a');
    // A database whose events table is not the store's: every query of the command would fail.
    std::string otherEvents;
    {
        te::SqliteDb db;
        // With the DELETE journal mode and the handle closed, the whole database sits in the one
        // file. In WAL mode part of it could still be in a file beside it, and the bytes read next
        // would be incomplete.
        ASSERT_TRUE(db.open((dir / "other.db").string()));
        ASSERT_TRUE(db.exec("PRAGMA journal_mode=DELETE; CREATE TABLE events (who TEXT)"));
        db.close();
        otherEvents = readAll(dir / "other.db");
    }
    struct Case {
        const char* command;
        const char* store;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"prefs", "prefs.db", junk, "is damaged"},
        {"events", "events.db", junk, "not a readable database"},
        {"events", "events.db", otherEvents, "damaged (its table 'events' has the columns (who), not (seq, uid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        te::testing::TempDir data;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command opens the store.
        std::ofstream(data / c.store, std::ios::binary) << c.bytes;
        CommandRun r = runTessera({c.command, "--data-dir", data.str(), "--assets", kAssets});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The comparison sits inside EXPECT_TRUE so that a failure prints the short note and not
        // thousands of bytes of binary data, as EXPECT_EQ would.
        EXPECT_TRUE(readAll(data / c.store) == c.bytes) << "left for the game's next start to set aside";
        size_t files = 0;
        // Each existing entry adds one. The store itself is the one allowed, so a journal, -wal or
        // -shm file, or a copy set aside by the reading command, would raise the count to two or
        // more.
        for (auto& e : fs::directory_iterator(data.path())) files += e.exists();
        EXPECT_EQ(files, 1u) << "nothing created beside it";
    }
}

TEST(CommandLine, ReadingCommandsLeaveAGamesFolderExactlyAsItWas) {
    te::testing::TempDir data;
    CommandRun game = runTessera({"--headless", "--seconds", "1", "--data-dir", data.str(), "--assets", kAssets});
    ASSERT_EQ(game.code, 0) << game.err;
    // One line per entry with its name and size, for example "prefs.db 4096". Anything that is no
    // regular file counts as size 0, since file_size is not meant for folders. Files added,
    // removed or resized change the text; it does not look at their contents.
    auto listing = [&] {
        std::string out;
        for (auto& e : fs::directory_iterator(data.path()))
            out += e.path().filename().string() + " " +
                   std::to_string(e.is_regular_file() ? e.file_size() : 0) + "\n";
        return out;
    };
    const std::string before = listing();
    // The space after the name is part of the search: it makes the name end there, so a line for
    // "prefs.db-wal" does not count as the store.
    ASSERT_NE(before.find("prefs.db "), std::string::npos) << before;
    ASSERT_NE(before.find("events.db "), std::string::npos) << before;
    for (const char* command : {"prefs", "events", "collection"}) {
        SCOPED_TRACE(command);
        CommandRun r = runTessera({command, "--data-dir", data.str(), "--assets", kAssets});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out, "");
        EXPECT_EQ(listing(), before) << "no -wal or -shm left behind";
    }
}

// /dev/zero reports no useful size and never ends, so a check of the file size beforehand would
// not stop these reads; the bytes must be counted as they arrive. The caps are 1 MiB for settings
// and 256 MiB for a recording.
TEST(CommandLine, WholeFileReadsStopAtTheirCap) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"settings", "check", "/dev/zero"}, "tessera: /dev/zero: is larger than 1048576 bytes"},
        {{"--replay", "/dev/zero"}, "tessera: replay: /dev/zero: the recording is larger than 268435456 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        CommandRun r = runTessera(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
    }
}

TEST(CommandLine, APicturePastTheLargestBoardIsRefusedByTheCheckAndAtStart) {
    te::testing::TempDir dir;
    // Both sides are past the limit of 128. The pixels are filled with opaque red so that the
    // picture has real content and its size is what gets it refused.
    te::Picture big(200, 130);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.setPixel(x, y, te::Color(1, 0, 0, 1));
    const std::string file = (dir / "big.png").string();
    ASSERT_TRUE(te::Png::write(file, big));
    const std::string message = file + ": is 200 x 130 pixels; the largest board is 128 x 128 cells";
    // The same folder goes to the checking command and to a game start, and both must give the
    // same message, so a catalog refused by one is not let through by the other.
    const std::vector<std::string> runs[] = {
        {"catalog", "check", dir.str(), "--assets", kAssets},
        {"--headless", "--seconds", "1", "--catalog", dir.str(), "--assets", kAssets, "--data-dir",
         (dir / "data").string()},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[0]);
        CommandRun r = runTessera(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(CommandLine, TheGameSetsADamagedEventsStoreAsideOnceAndItsEventsAreReadableAgain) {
    te::testing::TempDir data;
    std::string junk(9000, '\0');
    // A fixed pattern, so each run of the test sees the same bytes: i = 0 gives 13, i = 1 gives
    // 7932 % 251 = 151, and i = 2 gives 15851 % 251 = 38. The first byte already differs from the
    // S that opens an SQLite file.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    std::ofstream(data / "events.db", std::ios::binary) << junk;
    // The reading command has to come before the game here: it must fail and leave the junk in
    // place, so that the game run after it is the one that finds the damage.
    CommandRun before = runTessera({"events", "--data-dir", data.str()});
    EXPECT_EQ(before.code, 1) << "reported, left for the game";
    CommandRun run = runTessera({"--headless", "--seconds", "1", "--data-dir", data.str()});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string told = (data / "events.db").string() + " was damaged";
    const size_t at = run.err.find(told);
    EXPECT_NE(at, std::string::npos) << run.err;
    // The second search starts one character after the first hit. If there was no first hit, at +
    // 1 wraps round to 0 and this finds nothing either, so only the check above fails.
    EXPECT_EQ(run.err.find(told, at + 1), std::string::npos) << "said once: " << run.err;
    // The damaged store is kept under a new name with its bytes unchanged, which is how the events
    // command below can then open a fresh events.db and return 0.
    EXPECT_TRUE(readAll(data / "events-damaged-1.db") == junk);
    CommandRun after = runTessera({"events", "--data-dir", data.str()});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_TRUE(runTessera({"--headless", "--seconds", "1", "--data-dir", data.str()}).err.find("damaged") ==
                std::string::npos)
        << "a fresh store opens quietly";
}

// Every option that names an output refuses what stands there and is no regular file, before the
// run, and leaves it as it was. In a child with a deadline: a writer that opened the pipe would wait
// for a reader for ever.
TEST(CommandLine, EveryWriterRefusesATargetThatIsNoRegularFileAndLeavesIt) {
    te::testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    // The link checks that the target is judged by what it leads to: its expected kind is the
    // pipe's, not "a symbolic link".
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    const std::string data = (dir / "data").string(), tiles = (dir / "tiles").string();
    // Each list stops just where the output path belongs, whether after an option or, for
    // "settings export", as a plain argument. The loop appends the target, so a new writer must be
    // added with its output last.
    const std::vector<std::string> writers[] = {
        {"--headless", "--seconds", "0", "--data-dir", data, "--screenshot"},
        {"--headless", "--seconds", "0", "--data-dir", data, "--record"},
        {"--headless", "--seconds", "0", "--data-dir", data, "--trace"},
        {"settings", "export"},
        {"level", "show", "1", "--screenshot"},
        {"collection", "capture", "--out", tiles, "--data-dir", data, "--sheet"},
    };
    std::vector<std::pair<const char*, const char*>> targets = {
        {"pipe", "a named pipe (FIFO)"}, {"folder", "a folder"}, {"link-to-pipe", "a named pipe (FIFO)"}};
    // A device as root would have them write (/dev/null was once replaced by a file): a node of
    // /dev/null's own numbers here, where a regression costs nothing. Made only where allowed.
    const bool device = ::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (device) targets.emplace_back("device", "a character device");
    for (const auto& writer : writers) {
        for (const auto& [name, kind] : targets) {
            std::vector<std::string> args = writer;
            args.push_back((dir / name).string());
            SCOPED_TRACE(writer[writer.size() - 1] + " " + name);
            te::testing::ChildProcess::Options o = te::testing::gameProcess(args);
            o.err = te::testing::ChildProcess::Sink::toFile(dir / "err.txt");
            // 105 is also the code the table of refused command lines below expects, so the target
            // is turned down as a bad argument and not as a failure during the run.
            EXPECT_EQ(te::testing::ChildProcess::run(o), 105);
            const std::string err = readAll(dir / "err.txt");
            EXPECT_NE(err.find("cannot write '" + (dir / name).string() + "': it is " + kind +
                               ", not a regular file; name a new file or a regular one"),
                      std::string::npos)
                << err;
        }
    }
    // symlink_status does not follow links, so this looks at the entry itself. A writer that had
    // replaced the pipe or the link with a regular file would be caught here.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-pipe"));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir / "device")));
    }
    EXPECT_FALSE(fs::exists(data)) << "refused before anything ran";
    EXPECT_FALSE(fs::exists(tiles));
}

// The standard output is the trace's one target that is no file: named "-" or "/dev/stdout".
TEST(CommandLine, TheTraceGoesToTheStandardOutputByEitherName) {
    te::testing::TempDir dir;
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        CommandRun r = runTessera(
            {"--headless", "--seconds", "0.05", "--data-dir", (dir / "data").string(), "--trace", name});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("{\"frame\":1,"), std::string::npos) << r.out;
        // If "-" were taken for a file name, the trace would land in a file of that name in the
        // current folder.
        EXPECT_FALSE(fs::exists("-"));
    }
}

// Each refusal exits with its code and says, on its first line, what the value must be.
TEST(CommandLine, RefusedCommandLinesExitWithTheirCodeAndSayWhatIsExpected) {
    te::testing::TempDir dir;
    const std::string rec = (dir / "wide.rec").string();
    // The width is far above the 8192 allowed and too large for 32 bits, so a reader that narrowed
    // it before checking would report another number than the one expected at the end of the
    // table.
    const std::string header = R"({"t":"header","version":1,"width":1000000000000,"height":960})";
    // A recording line is the payload's length, its CRC-32 as eight hex digits, and the payload.
    // Length and checksum are correct here, so the reader gets past them and the screen size is
    // what it refuses.
    std::ofstream(rec, std::ios::binary)
        << fmt::format("{} {:08x} {}\n", header.size(), tessera::crc32(header), header);
    const std::string pair = ": a replay plays the recorded touches and records nothing; drop one of the two";
    struct Case {
        std::vector<std::string> args;
        // 105 goes with arguments refused by themselves; the last case has a well-formed command
        // line and fails on the file's content, so it ends with 1. The --record and --autoplay
        // cases use the same bad recording and still expect 105, which shows that the combination
        // is refused before the file is read.
        int code;
        std::string message;
    } cases[] = {
        {{"--headless", "--wall-clock", "yesterday"},
         105,
         R"(--wall-clock: must be a date and time in UTC as YYYY-MM-DDTHH:MM:SSZ (2030-01-31T08:00:00Z), not "yesterday")"},
        {{"level", "show", "0"}, 105, R"(N: must be a whole number from 1 to 1000000, not "0")"},
        {{"level", "show", "abc"}, 105, R"(N: must be a whole number from 1 to 1000000, not "abc")"},
        {{"heap", "CIRCLE", "-1"}, 105, R"(N: must be a whole number from 0 to 1000000, not "-1")"},
        {{"heap", "SQUARE", "5"},
         105,
         R"(KIND: must be CIRCLE, RECTANGLE, PYRAMID, IMAGES or RANDOM, not "SQUARE")"},
        {{"heap", "CIRCLE", "5", "--cube-scale", "nan"},
         105,
         R"(--cube-scale: must be a number of units from 0.01 to 100, not "nan")"},
        {{"heap", "CIRCLE", "5", "--seed", "x"},
         105,
         R"(--seed: must be a whole number from 0 to 4294967295, not "x")"},
        {{"events", "--tail", "abc"},
         105,
         R"(--tail: must be a whole number from 1 to 1000000000, not "abc")"},
        {{"collection", "capture", "--size", "abc"},
         105,
         R"(--size: must be a whole number from 32 to 2048, not "abc")"},
        {{"screens", "--out", (dir / "shots").string(), "--theme", "1.5"},
         105,
         R"(--theme: must be a whole number from 0 to 1000, not "1.5")"},
        {{"screens", "--out", ""}, 105, "--out: needs a name, not an empty text"},
        {{"--headless", "--analytics-url", "collector.example:8080"},
         105,
         R"(--analytics-url: must be an http:// or https:// address, not "collector.example:8080")"},
        {{"sign", "--new-key", (dir / "k").string(), (dir / "wide.rec").string()},
         105,
         "sign: --new-key makes a key pair and signs nothing; drop --key and the files"},
        {{"sign", (dir / "wide.rec").string()},
         105,
         "sign: give --key KEYFILE and the files to sign, or --new-key KEYFILE"},
        {{"--replay", rec, "--record", (dir / "again.rec").string()},
         105,
         "--replay: cannot be combined with --record" + pair},
        {{"--replay", rec, "--autoplay"}, 105, "--replay: cannot be combined with --autoplay" + pair},
        {{"--headless", "--data-dir", (dir / "data").string(), "--analytics-url", "ftp://collector.example/"},
         105,
         R"(--analytics-url: must be an http:// or https:// address, not "ftp://collector.example/")"},
        {{"--replay", rec},
         1,
         "tessera: replay: " + rec +
             ": the header's screen size 1000000000000x960 is not valid (each side a whole number of pixels "
             "from 64 to 8192)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CommandRun r = runTessera(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_EQ(r.out, "");
        // Only one case names this file, and it must be refused before the recorder opens its
        // output.
        EXPECT_FALSE(fs::exists(dir / "again.rec"));
    }
}

// The whole capture, in a child under the suite's own sanitizer options: every tile and the sheet
// are written, and the run ends cleanly. It draws through the software rasteriser, whose LLVM keeps
// dynamic TLS on the drawing thread; LeakSanitizer used to die on that block at exit.
TEST(CommandLine, CollectionCaptureWritesEveryTileAndTheSheetAndExitsCleanly) {
    te::testing::TempDir dir;
    const fs::path tiles = dir / "tiles", sheet = dir / "sheet.png";
    te::testing::ChildProcess::Options o = te::testing::gameProcess(
        {"collection", "capture", "--out", tiles.string(), "--sheet", sheet.string(), "--data-dir",
         (dir / "data").string()});
    o.err = te::testing::ChildProcess::Sink::toFile(dir / "err.txt");
    // The run must succeed before the test goes on: if the tiles folder had not been made, the
    // directory iterator below would throw instead of reporting the child's error text.
    ASSERT_EQ(te::testing::ChildProcess::run(o), 0) << readAll(dir / "err.txt");
    size_t written = 0;
    // The sheet is written beside the tiles folder, not in it, so it is not part of this count.
    for (const auto& e : fs::directory_iterator(tiles)) written += e.path().extension() == ".png";
    EXPECT_EQ(written, 53u);
    const auto picture = te::Png::read(sheet.string());
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 256);
}
