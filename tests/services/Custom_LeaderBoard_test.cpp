/*
 * Exercises sign-in and score posting against a local games service, then the small push
 * notification component. A first sign-in has to come from the player; its success is saved, and
 * that saved status lets later launches sign in by themselves. Posting depends on both the
 * signed-in flag and reachability, so the tests vary the two separately.
 */
#include "services/Custom_LeaderBoard.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/local/GamesService.h"
#include "services/Custom_ID.h"
#include "services/Custom_PushNotification.h"

using namespace tessera;

namespace {

// The games service is a shared instance that outlives a test, so it is closed both before and
// after use. Reachability is pinned to online by default, and the empty optional lifts the pin
// again.
struct Games {
    services_test::CleanState clean;
    te::GamesService& gs = te::GamesService::shared();
    Games() {
        gs.close();
        te::AppInfo::pinReachable(true);
    }
    ~Games() {
        gs.close();
        te::AppInfo::pinReachable(std::nullopt);
    }
};

TEST(Custom_LeaderBoard, FirstSignInOnlyFromTheButtonThenASecondPressShowsTheBoard) {
    Games games;
    te::LogCapture log;
    te::SceneRunner run(0.1f);
    run.scene().createObject("lb").addComponent<Custom_LeaderBoard>();
    run.runFor(2);
    EXPECT_EQ(games.gs.signInAttempts(), 0) << "never asked automatically before a first success";

    // While signed out, this press only starts the sign-in. The board stays closed until a second
    // press, even though the first one succeeded.
    Custom_LeaderBoard::ShowLeaderBoard();
    // The sign-in result arrives with a step, not inside the call.
    run.step(1);
    EXPECT_TRUE(Custom_LeaderBoard::isAndroidLoggedIN);
    EXPECT_EQ(te::PlayerPrefs::getInt("androidLoginStatus"), 1);
    EXPECT_TRUE(log.contains("Login sucess"));
    EXPECT_TRUE(games.gs.shownLeaderboard().empty());
    Custom_LeaderBoard::ShowLeaderBoard();
    EXPECT_EQ(games.gs.shownLeaderboard(), Custom_ID::GetLevelLeaderBoardName());
}

TEST(Custom_LeaderBoard, AReturningPlayerIsSignedInHalfASecondAfterStartWhenOnline) {
    struct Case {
        const char* name;
        bool reachable;
        int attempts;
    };
    for (const Case& c : {Case{"online", true, 1}, Case{"offline: no attempt", false, 0}}) {
        SCOPED_TRACE(c.name);
        Games games;
        te::AppInfo::pinReachable(c.reachable);
        te::PlayerPrefs::setInt("androidLoginStatus", 1);
        te::SceneRunner run(0.1f);
        run.scene().createObject("lb").addComponent<Custom_LeaderBoard>();
        // The runs end at 0.35 s and 0.75 s, around the half-second delay.
        run.runFor(0.35f);
        EXPECT_EQ(games.gs.signInAttempts(), 0);
        run.runFor(0.4f);
        EXPECT_EQ(games.gs.signInAttempts(), c.attempts);
        // The reachable flag doubles as the expected login state, as the attempt succeeds whenever
        // it is made.
        EXPECT_EQ(Custom_LeaderBoard::isAndroidLoggedIN, c.reachable);
    }
}

TEST(Custom_LeaderBoard, AFailedSignInOnlyLogsAndScoresGoOutOnlyOnlineAndSignedIn) {
    Games games;
    te::LogCapture log;
    te::SceneRunner run(0.1f);
    run.scene().createObject("lb").addComponent<Custom_LeaderBoard>();
    games.gs.setSignInFails(true);
    Custom_LeaderBoard::ShowLeaderBoard();
    run.step(1);
    EXPECT_FALSE(Custom_LeaderBoard::isAndroidLoggedIN);
    EXPECT_TRUE(log.contains("Login failed"));
    EXPECT_EQ(te::PlayerPrefs::getInt("androidLoginStatus"), 0);
    // Online but signed out, so this score is dropped. Of the three posts in this test, only the 6
    // meets both conditions.
    Custom_LeaderBoard::PostScore("board", 4);

    games.gs.setSignInFails(false);
    Custom_LeaderBoard::SignIn();
    run.step(1);
    te::AppInfo::pinReachable(false);
    Custom_LeaderBoard::PostScore("board", 5);  // offline: dropped, not queued
    te::AppInfo::pinReachable(true);
    Custom_LeaderBoard::PostScore("board", 6);
    run.step(1);
    EXPECT_EQ(games.gs.scoresReported(), 1);
    // Reading the board back shows that the dropped 4 and 5 were not delivered later, after the
    // sign-in or the return online.
    auto top = games.gs.topScores("board", 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 6);
}

TEST(Custom_PushNotification, RegisterOnlyWritesItsLogLine) {
    te::LogCapture log;
    te::SceneRunner run(0.1f);
    // Time passes before the component exists, so the load time can be told apart from zero: it
    // holds the clock at creation, about 1 s.
    run.runFor(1);
    auto& p = run.scene().createObject("push").addComponent<Custom_PushNotification>();
    EXPECT_NEAR(p.LEVEL_LOAD_TIME, 1.0f, 0.11f);
    EXPECT_EQ(Custom_PushNotification::instance, &p);
    p.RegisterForNotif();
    EXPECT_TRUE(log.contains("Calling for register"));
}

}  // namespace
