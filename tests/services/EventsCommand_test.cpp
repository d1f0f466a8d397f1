// `tessera events`: the command that prints the recorded analytics events.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "ServicesFixture.h"
#include "app/cli/Commands.h"
#include "app/run/AppOptions.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "support/TempDir.h"

namespace tessera {
void registerEventsCommands(CLI::App&, AppOptions&, CommandAction&);
}

using namespace tessera;

namespace {

// Runs `tessera <args>` as far as the events command goes; returns stdout and the exit code.
std::pair<std::string, int> runEvents(std::vector<std::string> args) {
    CLI::App app;
    tessera::AppOptions options;
    tessera::CommandAction action;
    tessera::registerEventsCommands(app, options, action);
    // The pointers refer to the strings held in args. That parameter is a copy owned by this call,
    // so they stay valid through parse. The first entry stands for the program name, as in a real
    // argv.
    std::vector<const char*> argv{"tessera"};
    for (auto& a : args) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(static_cast<bool>(action));
    testing::internal::CaptureStdout();
    // Parsing only fills action; the command's work happens here, inside the capture. A result of
    // -1 means that no command was chosen.
    const int rc = action ? action() : -1;
    return {testing::internal::GetCapturedStdout(), rc};
}

TEST(EventsCommand, PrintsTheRecordedEventsInOrderAndTheTail) {
    services_test::CleanState clean;
    te::testing::TempDir dir;
    ASSERT_TRUE(te::EventOutbox::shared().open(dir.str()));
    Custom_Analytics::LogLevelFailed("levelComplete", 3);
    // The clock is pinned at 15:06:40.000, so 1500 ms more gives 15:06:41.500. The next two events
    // share that stamp, so their printed order can't come from the time alone.
    te::WallClock::advance(1500);
    Custom_Attribution::AF_LevelComplete("af_level_achieved", 3);
    Custom_Analytics::Log_Event("Launch");
    // Closed before the command runs, so the printed lines have to come from the folder and not
    // from a store this test still holds open.
    te::EventOutbox::shared().close();

    auto [all, rc] = runEvents({"events", "--data-dir", dir.str()});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(all,
              "2025-06-15T15:06:40.000Z analytics levelComplete levelID=3\n"
              "2025-06-15T15:06:41.500Z attribution af_level_achieved af_level=3\n"
              "2025-06-15T15:06:41.500Z analytics Launch\n");
    auto [tail, rc2] = runEvents({"events", "--tail", "1", "--data-dir", dir.str()});
    EXPECT_EQ(rc2, 0);
    EXPECT_EQ(tail, "2025-06-15T15:06:41.500Z analytics Launch\n");
}

TEST(EventsCommand, AFolderWithoutEventsPrintsNothingAndSucceeds) {
    te::testing::TempDir dir;
    auto [out, rc] = runEvents({"events", "--data-dir", dir.str()});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "events.db")) << "reading must not create the store";
}

}  // namespace
