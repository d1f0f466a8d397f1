/*
 * Checks the session, play-time and retention milestones, whose progress lives in preferences and
 * so carries over from one simulated launch to the next. A session creates the component in a
 * fresh scene; three seconds later it updates its counters and sends what is due, and pausing or
 * quitting saves play time too. Sent milestones are marked by their own keys, which tests preset
 * to silence events they are not about. Play time comes from the simulated run, while retention
 * depends on a wall clock that the tests move by hand.
 */
#include "services/Custom_Vexo_Events.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"

using namespace tessera;

namespace {

using services_test::events;
constexpr int64_t kHourMs = 3'600'000;

// One session: the component is created, starts, and UpdateData runs 3 s later.
std::vector<std::string> runSession(float seconds = 3.5f) {
    // Makes the result cover this session alone. The runner goes away on return without an
    // applicationQuit call, so a short run behaves like a killed process, while the preferences
    // remain.
    services_test::clearEvents();
    te::SceneRunner run(0.1f);
    run.scene().createObject("vexo").addComponent<Custom_Vexo_Events>();
    run.runFor(seconds);
    return events();
}

TEST(Custom_Vexo_Events, FirstLaunchSendsTheFirstSessionMilestoneAfterThreeSecondsOnly) {
    services_test::CleanState clean;
    te::SceneRunner run(0.1f);
    run.scene().createObject("vexo").addComponent<Custom_Vexo_Events>();
    run.runFor(2.9f);
    EXPECT_TRUE(events().empty());
    // Crosses the three-second mark: the total goes from 2.9 s to 3.1 s.
    run.runFor(0.2f);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"attribution af_sessions_1 key=", "analytics fb_sessions_1"}));
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Session_Count"), 1);
    EXPECT_EQ(te::PlayerPrefs::getInt("session_1"), 1);
    EXPECT_TRUE(te::PlayerPrefs::hasKey("vexo_InstallTime"));
}

TEST(Custom_Vexo_Events, ALongTimePlayerCatchesUpOneSessionMilestonePerSession) {
    services_test::CleanState clean;
    // With 25 sessions saved, the milestones 1, 10 and 20 are all overdue, yet each launch sends
    // only the lowest one not yet marked. Four launches bring the count to 29.
    te::PlayerPrefs::setInt("vexo_Session_Count", 25);
    EXPECT_EQ(runSession(),
              (std::vector<std::string>{"attribution af_sessions_1 key=", "analytics fb_sessions_1"}));
    EXPECT_EQ(runSession(),
              (std::vector<std::string>{"attribution af_sessions_10 key=", "analytics fb_sessions_10"}));
    EXPECT_EQ(runSession(),
              (std::vector<std::string>{"attribution af_sessions_20 key=", "analytics fb_sessions_20"}));
    EXPECT_TRUE(runSession().empty());  // 28 sessions: 50 is still ahead
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Session_Count"), 29);
}

TEST(Custom_Vexo_Events, ASessionKilledBeforeUpdateDataIsNotCountedOneThatQuitsIs) {
    services_test::CleanState clean;
    // Ends one second before the update, so nothing is stored.
    runSession(2.0f);
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Session_Count"), 0);

    te::SceneRunner run(0.1f);
    run.scene().createObject("vexo").addComponent<Custom_Vexo_Events>();
    run.runFor(2.0f);
    // Quitting does the update that the three-second mark had not yet reached. The stored time is
    // 2 s and not 4, so the killed session's time is lost along with its count.
    run.scene().applicationQuit();
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Session_Count"), 1);
    EXPECT_NEAR(te::PlayerPrefs::getFloat("vexo_Game_Time"), 2.0f, 0.15f);
}

TEST(Custom_Vexo_Events, PauseAndQuitSaveTheWholePlayTimeSoItsMilestonesFire) {
    services_test::CleanState clean;
    te::PlayerPrefs::setInt("session_1", 1);  // only play-time events below
    {
        te::SceneRunner run(0.1f);
        run.scene().createObject("vexo").addComponent<Custom_Vexo_Events>();
        run.runFor(100);
        EXPECT_NEAR(te::PlayerPrefs::getFloat("vexo_Game_Time"), 3, 0.15f) << "saved at 3 s only, so far";
        // Each save within a session replaces the previous figure instead of adding to it: 3, then
        // 100, then 300 s. Adding them up would give 403.
        run.scene().applicationPause(true);
        EXPECT_NEAR(te::PlayerPrefs::getFloat("vexo_Game_Time"), 100, 0.15f);
        run.scene().applicationPause(false);
        run.runFor(200);
        run.scene().applicationQuit();
        EXPECT_NEAR(te::PlayerPrefs::getFloat("vexo_Game_Time"), 300, 0.15f);
        EXPECT_TRUE(events().empty()) << "5 minutes: no milestone yet";
    }
    // The second session crosses 9 minutes while it runs: the quit sends the first play-time event.
    services_test::clearEvents();
    te::SceneRunner run(0.1f);
    run.scene().createObject("vexo").addComponent<Custom_Vexo_Events>();
    // The saved 300 s plus 245 s make 545 s, just past the 540 s of nine minutes. The update at
    // three seconds saw only about 303 s, so the event has to wait for the quit.
    run.runFor(245);
    EXPECT_TRUE(events().empty());
    run.scene().applicationQuit();
    EXPECT_EQ(events(), (std::vector<std::string>{"attribution playtime_10 key=", "analytics playtime_10"}));
    // The marker key is named after the threshold of 9 minutes, while the event sent for it is
    // called playtime_10.
    EXPECT_EQ(te::PlayerPrefs::getInt("play_9_minute"), 1);
    EXPECT_NEAR(te::PlayerPrefs::getFloat("vexo_Game_Time"), 545, 0.2f);
    // Each session counts once, although both ran the three-second update and a quit.
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Session_Count"), 2);
}

TEST(Custom_Vexo_Events, PlayTimeMilestonesStartAtNineMinutesAndFireOnePerCall) {
    struct Case {
        const char* name;
        float savedSeconds;
        std::vector<const char*> alreadySent;
        const char* expected;  // nullptr: none
    };
    // The update adds about 3 s to the saved time. In the first case 530.5 s becomes about 533.5,
    // short of 540; in the second 537 s reaches 540 and fires. At 400 minutes several thresholds
    // are passed, but only the lowest unmarked one is sent.
    const Case cases[] = {
        {"8.9 minutes", 8.9f * 60 - 3.5f, {}, nullptr},
        {"9 minutes fires playtime_10", 9 * 60 - 3.0f, {}, "playtime_10"},
        {"far past several thresholds: only the first", 400 * 60, {}, "playtime_10"},
        {"next one after the first", 400 * 60, {"play_9_minute"}, "playtime_30"},
        {"all below sent",
         1300 * 60,
         {"play_9_minute", "play_30_minute", "play_60_minute", "play_80_minute", "play_120_minute",
          "play_300_minute", "play_600_minute", "play_900_minute"},
         "playtime_1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_test::CleanState clean;
        // Marks the first session milestone as sent, leaving play time as the only source of
        // events.
        te::PlayerPrefs::setInt("session_1", 1);
        te::PlayerPrefs::setFloat("vexo_Game_Time", c.savedSeconds);
        for (const char* k : c.alreadySent) te::PlayerPrefs::setInt(k, 1);
        auto got = runSession();
        if (!c.expected) {
            EXPECT_TRUE(got.empty());
        } else {
            EXPECT_EQ(got, (std::vector<std::string>{std::string("attribution ") + c.expected + " key=",
                                                     std::string("analytics ") + c.expected}));
        }
    }
}

TEST(Custom_Vexo_Events, RetentionWindowsWithHalvesRoundedToEven) {
    struct Case {
        const char* name;
        double hoursSinceInstall;
        const char* expected;
    };
    // Hours are rounded first, with halves going to the even number, and then matched to a window
    // that includes both ends. Day 1 spans 24 to 48: 23.5 rounds up to 24 and 48.5 down to 48, so
    // both count, while 22.5 gives 22 and 48.6 gives 49, which miss. The upper end of day 120 is
    // 121 * 24 = 2904.
    const Case cases[] = {
        {"30 hours", 30, "day_1"},
        {"50 hours: missed", 50, nullptr},
        {"47.5 rounds to 48", 47.5, "day_1"},
        {"48.5 rounds to 48", 48.5, "day_1"},
        {"48.6 rounds to 49", 48.6, nullptr},
        {"23.5 rounds to 24", 23.5, "day_1"},
        {"22.5 rounds to 22", 22.5, nullptr},
        {"day 7 at 168", 168, "day_7"},
        {"day 120 at 2904", 2904, "day_120"},
        {"2905", 2905, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_test::CleanState clean;
        te::PlayerPrefs::setInt("session_1", 1);
        // Dates the install back from the test epoch in whole milliseconds, 47.5 hours being
        // 171,000,000, so the half-hour cases are exact.
        const int64_t install = services_test::kEpochMs - static_cast<int64_t>(c.hoursSinceInstall * kHourMs);
        te::PlayerPrefs::setString("vexo_InstallTime", std::to_string(install));
        auto got = runSession();
        if (!c.expected) {
            EXPECT_TRUE(got.empty());
        } else {
            EXPECT_EQ(got, (std::vector<std::string>{std::string("attribution ") + c.expected + " key=",
                                                     std::string("analytics ") + c.expected}));
        }
    }
}

TEST(Custom_Vexo_Events, ARetentionEventIsSentOnceAndTheInstallTimeNeverChanges) {
    services_test::CleanState clean;
    runSession();
    const std::string install = te::PlayerPrefs::getString("vexo_InstallTime");
    // Thirty hours lie inside the day 1 window of 24 to 48.
    te::WallClock::advance(30 * kHourMs);
    auto second = runSession();
    EXPECT_EQ(second.back(), "analytics day_1");
    // At 31 hours the window is still open, so a missing event here is due to the sent marker and
    // not to the time.
    te::WallClock::advance(kHourMs);
    auto third = runSession();
    EXPECT_TRUE(std::find(third.begin(), third.end(), "analytics day_1") == third.end());
    EXPECT_EQ(te::PlayerPrefs::getString("vexo_InstallTime"), install);
    // The stored hours are 30 + 1, counted from the original install time and not from the
    // previous session.
    EXPECT_EQ(te::PlayerPrefs::getInt("vexo_Retention_Hours"), 31);
}

}  // namespace
