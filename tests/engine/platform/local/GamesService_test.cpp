/*
 * Checks the local games service: signing in, and keeping scores on disk. Answers are posted to
 * the dispatcher, so a callback does not run until the queue is drained. Scores are accepted while
 * signed in and online, and the best one per player survives a reopening of the folder.
 */
#include "engine/platform/local/GamesService.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Dispatcher.h"
#include "support/TempDir.h"

namespace {

// An empty result means no answer yet, which a plain bool could not tell from a refusal. The drain
// runs the callback before this returns, so its reference to the local result is still valid.
std::optional<bool> signIn(te::GamesService& gs) {
    std::optional<bool> result;
    gs.signIn([&](bool ok) { result = ok; });
    EXPECT_FALSE(result.has_value()) << "the answer comes on a later frame";
    te::Dispatcher::drain();
    return result;
}

TEST(GamesService, SignInFailsWhenConfiguredOrOfflineAndSucceedsOtherwise) {
    struct Case {
        const char* name;
        bool fails, offline, expected;
    };
    for (const Case& c : {Case{"online", false, false, true}, Case{"configured to fail", true, false, false},
                          Case{"offline", false, true, false}}) {
        SCOPED_TRACE(c.name);
        te::GamesService gs;
        gs.setSignInFails(c.fails);
        gs.setOffline(c.offline);
        EXPECT_EQ(signIn(gs), c.expected);
        EXPECT_EQ(gs.signedIn(), c.expected);
    }
}

TEST(GamesService, KeepsTheBestScorePerPlayerAcrossRestartsAndRefusesWhenSignedOutOrOffline) {
    te::testing::TempDir dir;
    {
        te::GamesService gs;
        ASSERT_TRUE(gs.open(dir.str()));
        gs.reportScore("board", 5);  // signed out: refused
        ASSERT_EQ(signIn(gs), true);
        std::optional<bool> posted;
        gs.reportScore("board", 7, [&](bool ok) { posted = ok; });
        // Lower than the 7 already reported, so it must not replace it.
        gs.reportScore("board", 3);
        te::Dispatcher::drain();
        EXPECT_EQ(posted, true);
        gs.setOffline(true);
        // The same variable held true before, so finding false proves that this second callback
        // ran.
        gs.reportScore("board", 100, [&](bool ok) { posted = ok; });
        te::Dispatcher::drain();
        EXPECT_EQ(posted, false);
    }
    // Never signed in: stored scores can be read without it. One row is expected, since a player
    // has a single best score per board.
    te::GamesService gs;
    ASSERT_TRUE(gs.open(dir.str()));
    auto top = gs.topScores("board", 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 7);
    EXPECT_TRUE(gs.topScores("other", 10).empty());
}

}  // namespace
