/*
 * Runs the game without a window and checks its exit code, its screenshot and what it says when
 * the disk is full. The first tests call runGame inside the test process and then see that no
 * OpenGL context is left. The full-disk test starts the game as a child process instead, with its
 * stderr sent to a file, and looks there for the line of each writer. It needs a tiny file system
 * of its own, which SmallDisk mounts, fills and unmounts.
 */
#include "app/run/GameRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "engine/core/FileBytes.h"
#include "support/TempDir.h"
#include "support/game/GameFiles.h"

using namespace tessera;

TEST(GameRun, HeadlessScreenshotThroughAnOffscreenContext) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.5f;
    o.width = 120;
    o.height = 200;
    o.dataDir = dir.str();
    o.screenshot = (dir / "shot.png").string();
    int rc = runGame(o);
    // Skips just when the run failed and left no picture. A run that wrote the picture and still
    // failed goes on to the assertion below.
    if (rc != 0 && !std::filesystem::exists(o.screenshot))
        GTEST_SKIP() << "no offscreen OpenGL on this machine";
    ASSERT_EQ(rc, 0);
    EXPECT_FALSE(te::RenderContext::glAvailable()) << "the offscreen context is gone after the run";
    auto img = te::Png::read(o.screenshot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 120);
    EXPECT_EQ(img->height, 200);
    // Packs red, green and blue into one number and leaves out alpha, the fourth byte of each
    // pixel. A blank or single-coloured picture would give one entry, far below the 20 asked for.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img->pixels.size(); i += 4)
        colours.insert(uint32_t(img->pixels[i]) << 16 | uint32_t(img->pixels[i + 1]) << 8 |
                       img->pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u);
    // The top row is sky (the gradient's top colour is blue-ish), not the board.
    EXPECT_GT(img->pixel(60, 0).b, img->pixel(60, 0).r);
}

TEST(GameRun, HeadlessWithoutScreenshotNeedsNoGl) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.2f;
    o.dataDir = dir.str();
    EXPECT_EQ(runGame(o), 0);
    EXPECT_FALSE(te::RenderContext::glAvailable());
}

TEST(GameRun, UnwritableScreenshotFails) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.1f;
    o.width = 64;
    o.height = 64;
    o.dataDir = dir.str();
    // The parent folder does not exist, so the file cannot be created.
    o.screenshot = (dir / "missing" / "shot.png").string();
    EXPECT_NE(runGame(o), 0);
}

namespace {

// A 200 KiB tmpfs of our own, unmounted when the test ends.
struct SmallDisk {
    // A failed mount is kept as text in why, because a constructor cannot skip the test; the test
    // reads it and skips.
    explicit SmallDisk(std::filesystem::path at) : path(std::move(at)) {
        std::filesystem::create_directories(path);
        if (::mount("tessera-test", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=200k") != 0)
            why = std::strerror(errno);
    }
    // Unmounts only what this object mounted. MNT_DETACH lets it succeed even if something still
    // has a file open there.
    ~SmallDisk() {
        if (why.empty()) ::umount2(path.c_str(), MNT_DETACH);
    }
    // Writes a filler file until the disk refuses another byte.
    void fill() const {
        // The ASSERT macros return from the function they stand in, which is why fill() returns
        // void.
        const int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'x');
        // Whole 4096-byte chunks go first, until a write fails or comes up short; single bytes
        // then use up whatever room is left.
        for (size_t size : {chunk.size(), size_t{1}})
            while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
            }
        ::close(fd);
    }
    std::filesystem::path path;
    std::string why;  // empty when mounted
};

struct Ran {
    int code;
    std::string err;
};

// errFile must lie outside the full disk, or the messages under test could not be stored.
Ran runGameProcess(std::vector<std::string> args, const std::filesystem::path& errFile) {
    args.insert(args.end(), {"--assets", te::testing::shippedAssets()});
    te::testing::ChildProcess::Options o = te::testing::gameProcess(std::move(args));
    o.out = te::testing::ChildProcess::Sink::null();
    o.err = te::testing::ChildProcess::Sink::toFile(errFile);
    const int code = te::testing::ChildProcess::run(o);
    return {code, te::readFileBytes(errFile).value_or("")};
}

// Gives the first matching line, or an empty string, in which no later search finds its text, so a
// silent writer fails the check.
std::string lineWith(const std::string& text, const std::string& piece) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.find(piece) != std::string::npos) return l;
    return {};
}

}  // namespace

// Every writer of the game, its stores and its log say that the disk is full and where, not that a
// file cannot be written or a database is read-only.
TEST(GameRun, OnAFullDiskEveryWriterSaysTheDiskIsFullAndNamesTheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    te::testing::TempDir dir;
    // Declared after dir and so destroyed before it: the disk is unmounted before the folder that
    // holds it goes.
    const SmallDisk disk(dir / "small");
    if (!disk.why.empty()) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << disk.why;
    const std::string small = disk.path.string(), data = (disk.path / "data").string();
    // Full before the game starts: nothing of an earlier run can free room or lend a page again.
    disk.fill();

    // Only the messages count here; the exit code of this run is not checked.
    const Ran game = runGameProcess({"--headless", "--autoplay", "--seconds", "3", "--data-dir", data, "--trace",
                                     small + "/run.trace"},
                                    dir / "game.err");
    // Stores and log must name the data folder, while the trace, written one level up, must name
    // the mount itself.
    const std::string inData = "the disk is full (no space left in " + data + ")";
    const std::string inSmall = "the disk is full (no space left in " + small + ")";
    struct Told {
        const char* what;
        std::string line;
        std::string says;
    } told[] = {
        {"the log", lineWith(game.err, "tessera.log"), inData},
        {"the stored settings", lineWith(game.err, "prefs.db"), inData},
        {"the events", lineWith(game.err, "events.db"), inData},
        {"the trace", lineWith(game.err, "run.trace"), inSmall},
    };
    // The file name and the reason have to be on the same line, so one writer's message cannot
    // stand in for another's.
    for (const Told& t : told) {
        SCOPED_TRACE(t.what);
        EXPECT_NE(t.line.find(t.says), std::string::npos) << game.err;
    }
    EXPECT_EQ(game.err.find("readonly"), std::string::npos) << game.err;

    // These run one at a time, and the recording run keeps its data folder off the small disk, so
    // its recording is what meets the full one. Here the exit code must tell of the failure too.
    struct Writer {
        const char* what;
        std::vector<std::string> args;
    } writers[] = {
        {"the recording", {"--headless", "--seconds", "1", "--data-dir", (dir / "d").string(), "--record",
                           small + "/run.rec"}},
        {"a settings export", {"settings", "export", small + "/tuning.xml"}},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const Ran r = runGameProcess(w.args, dir / "writer.err");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(inSmall), std::string::npos) << r.err;
    }
}
