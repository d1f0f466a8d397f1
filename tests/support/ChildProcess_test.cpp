#include "support/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "engine/core/FileBytes.h"
#include "support/TempDir.h"

using te::testing::ChildProcess;

// Arguments reach the program as they are (no shell splits or expands them), the environment gains
// what the test adds, and each stream goes where it is told.
TEST(ChildProcess, PassesArgvAndEnvironmentAsTheyAreAndRoutesTheStreams) {
    const std::string odd = "two words 'quoted' $HOME *";
    int code = -1;
    EXPECT_EQ(ChildProcess::output({.argv = {"printf", "%s\\n", odd}}, code), odd + "\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ChildProcess::output(
                  {.argv = {"sh", "-c", "echo \"$TESSERA_PROBE\""}, .env = {"TESSERA_PROBE=a b"}}, code),
              "a b\n");

    te::testing::TempDir dir;
    EXPECT_EQ(ChildProcess::run({.argv = {"sh", "-c", "echo out; echo err >&2; exit 3"},
                                 .out = ChildProcess::Sink::toFile(dir / "log"),
                                 .err = ChildProcess::Sink::sameAsStdout()}),
              3);
    EXPECT_EQ(te::readFileBytes(dir / "log").value_or(""), "out\nerr\n");
}

TEST(ChildProcess, AProgramThatIsNotThereDoesNotStart) {
    ChildProcess c({.argv = {"/nonexistent/tessera-no-such-program"}});
    EXPECT_FALSE(c.started());
    EXPECT_NE(c.error().find("tessera-no-such-program"), std::string::npos) << c.error();
    c.kill(SIGKILL);  // nothing to signal: never a process group of someone else's
    EXPECT_FALSE(c.line(1));
}

// A kill reaches the child's whole group, so what the child started goes too.
TEST(ChildProcess, AKillTakesTheChildAndWhatItStarted) {
    ChildProcess c({.argv = {"sh", "-c", "sleep 600 & echo started; wait"}});
    ASSERT_EQ(c.line(), "started");
    c.kill(SIGKILL);
    // The sleep holds the pipe open as long as it lives: the end of the output is its end too.
    EXPECT_EQ(c.rest(30), "");
    const int status = c.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(ChildProcess::exitCode(status), -1);
}

// A child that misses a deadline fails the test and is killed, instead of hanging the program.
TEST(ChildProcess, AMissedDeadlineFailsTheTestAndKillsTheChild) {
    ChildProcess quiet({.argv = {"sleep", "600"}});
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(quiet.line(0.05)), "gave no line of output within 0.05 s");
    EXPECT_TRUE(WIFSIGNALED(quiet.wait(30)));

    ChildProcess endless({.argv = {"sleep", "600"}, .out = ChildProcess::Sink::null()});
    int status = 0;
    EXPECT_NONFATAL_FAILURE(status = endless.wait(0.05), "gave no exit within 0.05 s");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}
