#include "engine/storage/PrefsCommitter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/SceneRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

using te::PlayerPrefs;

namespace {

constexpr int kIntKeys = 24;

std::string textOfFrame(int k) {
    return "frame " + std::to_string(k) + std::string(1500, static_cast<char>('a' + k % 26));
}

// Writes every key of the frame it is in: ints, a float and a long text, all derived from k.
class FrameWriter : public te::Component {
public:
    int frame = 0;
    void Update() override {
        ++frame;
        for (int i = 0; i < kIntKeys; ++i) PlayerPrefs::setInt("int" + std::to_string(i), frame);
        PlayerPrefs::setFloat("float", frame * 0.5f);
        PlayerPrefs::setString("text", textOfFrame(frame));
        if (frame % 2 == 0)
            PlayerPrefs::setInt("even", frame);
        else
            PlayerPrefs::deleteKey("even");
    }
};

// Stores a key from each hook that saves progress.
class HookWriter : public te::Component {
public:
    void Update() override { PlayerPrefs::setInt("update", PlayerPrefs::getInt("update") + 1); }
    void OnApplicationPause(bool paused) override { PlayerPrefs::setInt(paused ? "paused" : "resumed", 1); }
    void OnApplicationQuit() override { PlayerPrefs::setInt("quit", 1); }
    void OnDestroy() override { PlayerPrefs::setInt("destroyed", 1); }
};

class PrefsCommitterTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::close(); }
    void TearDown() override { PlayerPrefs::close(); }
    te::testing::TempDir dir;
};

TEST_F(PrefsCommitterTest, CommitsEachFrameAtPauseQuitAndSceneEnd) {
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    auto runner = std::make_unique<te::SceneRunner>();
    runner->scene().system<te::PrefsCommitter>();
    runner->scene().createObject("writer").addComponent<HookWriter>();

    runner->step();
    EXPECT_EQ(PlayerPrefs::getInt("update"), 1);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    // Components write in their pause and quit hooks first; the same call commits it.
    runner->scene().applicationPause(true);
    EXPECT_EQ(PlayerPrefs::getInt("paused"), 1);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    runner->scene().applicationPause(false);  // resuming leaves it to the frame's end
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 1u);
    runner->step();
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    runner->scene().applicationQuit();
    EXPECT_EQ(PlayerPrefs::getInt("quit"), 1);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
    runner.reset();
    EXPECT_EQ(PlayerPrefs::getInt("destroyed"), 1);
    EXPECT_EQ(PlayerPrefs::pendingChanges(), 0u);
}

// The child: opens the store, runs frames that rewrite every key, reports each frame number
// through the pipe once that frame has ended (and so been committed). It never stops by itself.
[[noreturn]] void runChild(const std::string& dir, int fd) {
    if (!PlayerPrefs::open(dir).ok) _exit(2);
    te::SceneRunner runner;
    runner.scene().system<te::PrefsCommitter>();
    auto& writer = runner.scene().createObject("writer").addComponent<FrameWriter>();
    for (;;) {
        runner.step();
        if (write(fd, &writer.frame, sizeof writer.frame) != sizeof writer.frame) _exit(3);
    }
}

TEST_F(PrefsCommitterTest, KilledAtAnyMomentKeepsEveryCommittedFrameAndNoHalfFrame) {
    struct Kill {
        int afterFrame;  // kill once the child reports this frame ...
        int spin;        // ... and after this much busy work, to land anywhere in the next frames
    };
    std::mt19937 rng(20261223);
    std::vector<Kill> kills;
    for (int after : {1, 3, 20, 90, 250}) kills.push_back({after, static_cast<int>(rng() % 200000)});

    for (const Kill& kill : kills) {
        SCOPED_TRACE("after frame " + std::to_string(kill.afterFrame));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runChild(dir.str(), fds[1]);
        }
        close(fds[1]);
        int reported = 0;
        while (reported < kill.afterFrame) {
            int k = 0;
            ASSERT_EQ(read(fds[0], &k, sizeof k), static_cast<ssize_t>(sizeof k)) << "child ended early";
            reported = k;
        }
        volatile int work = 0;
        for (int i = 0; i < kill.spin; ++i) work = work + 1;
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        auto r = PlayerPrefs::open(dir.str());
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.message, "");
        // One frame k for every key: at least the last frame reported, none half-written.
        const int k = PlayerPrefs::getInt("int0", -1);
        EXPECT_GE(k, reported);
        for (int i = 1; i < kIntKeys; ++i)
            EXPECT_EQ(PlayerPrefs::getInt("int" + std::to_string(i), -1), k) << i;
        EXPECT_EQ(PlayerPrefs::getFloat("float", -1), k * 0.5f);
        EXPECT_EQ(PlayerPrefs::getString("text"), textOfFrame(k));
        EXPECT_EQ(PlayerPrefs::hasKey("even"), k % 2 == 0);
        PlayerPrefs::close();
    }
    // The store was never taken for damaged.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs-damaged-1.db"));
}

}  // namespace
