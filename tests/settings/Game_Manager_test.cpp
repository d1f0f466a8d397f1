/*
 * Drives the game manager through launches, pauses and timed steps, and checks what it keeps in
 * PlayerPrefs and when it asks for a banner. Two set-ups are used: a bare scene for the session,
 * mode, frame rate and score tests, and a scene on the ad stack for the banner tests. In both, the
 * tuning record is added before the manager and the object is activated last. Much of the state is
 * static or stored in preferences, so it carries over between launches unless a test wipes it.
 */
#include "settings/Game_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/scene/FloorLinks.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdStackFixture.h"
#include "settings/XML_CONSTANTS.h"

using namespace tessera;

namespace {

class GameManagerLaunch : public ::testing::Test {
protected:
    void SetUp() override { te::PlayerPrefs::deleteAll(); }
    void TearDown() override {
        // The scene is destroyed before the store is wiped, so anything written during its
        // destruction is wiped too.
        runner.reset();
        te::PlayerPrefs::deleteAll();
    }
    // A scene with the tuning record and the game manager, created in start-up order.
    Game_Manager& launch(Game_Manager::_GAMEMODE mode = Game_Manager::_GAMEMODE::SINGLE_PLAYER,
                         int banner = 0) {
        // On a second launch the assignment destroys the previous scene before the new components
        // are added. A manager reference returned by an earlier launch is therefore invalid from
        // here on.
        runner = std::make_unique<te::SceneRunner>(0.05f);
        te::GameObject& go = runner->scene().createObject("Managers");
        go.setActive(false);
        go.addComponent<XML_CONSTANTS>().VARIABLE.BANNER_ENABLED = banner;
        go.addComponent<Game_Manager>().mode_game = mode;
        go.setActive(true);
        return *Game_Manager::instance;
    }
    std::unique_ptr<te::SceneRunner> runner;
};

}  // namespace

TEST_F(GameManagerLaunch, EveryLaunchCountsAndStoresTheSessionAtOnce) {
    // The preferences are not wiped between rounds, so each round acts as a restart of the same
    // installation and the count goes 1, 2, 3.
    for (int n = 1; n <= 3; ++n) {
        launch();
        EXPECT_EQ(Game_Manager::seassionCount, n);
        EXPECT_EQ(te::PlayerPrefs::getInt("seassionCount", -1), n) << "stored before the first frame";
        // A second of frames must not count the session again: the count belongs to the start, not
        // to the updates.
        runner->runFor(1);
        EXPECT_EQ(Game_Manager::seassionCount, n);
    }
    EXPECT_TRUE(te::PlayerPrefs::hasKey("HighScore"));
    EXPECT_TRUE(te::PlayerPrefs::hasKey("global_gameover_Counter"));
}

TEST_F(GameManagerLaunch, TheSavedGameModeWinsOverTheScenes) {
    using M = Game_Manager::_GAMEMODE;
    // A stored 0 turns a multiplayer scene into single player, and a stored 1 does the reverse.
    // With nothing stored, the scene's own mode stands.
    struct Case {
        M scene;
        std::optional<int> stored;
        M expected;
    } cases[] = {
        {M::MULTI_PLAYER, 0, M::SINGLE_PLAYER},
        {M::SINGLE_PLAYER, 1, M::MULTI_PLAYER},
        {M::MULTI_PLAYER, std::nullopt, M::MULTI_PLAYER},
        {M::SINGLE_PLAYER, std::nullopt, M::SINGLE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scene) << " stored " << c.stored.value_or(-1));
        te::PlayerPrefs::deleteAll();
        if (c.stored) te::PlayerPrefs::setInt("modeSelect", *c.stored);
        Game_Manager& gm = launch(c.scene);
        EXPECT_EQ(gm.mode_game, c.expected);
        // The mode in force is also written back, so after a launch without a stored value the key
        // exists and will decide the next launch.
        EXPECT_EQ(te::PlayerPrefs::getInt("modeSelect", -1), int(c.expected));
    }
}

// The game manager over the real ad stack: a banner request counts only once it reaches the ad
// network.
struct BannerLaunch {
    // Declared before the stack, so the clean state is set up first and torn down last, after the
    // ad stack is gone.
    services_test::CleanState clean;
    services_test::AdStack stack;
    Game_Manager* gm = nullptr;
    BannerLaunch(te::ConsentDialogState consent, int bannerEnabled, bool requestEnabled = true)
        : stack(consent) {
        tessera::FloorLinks::connect();
        // The manager lives in the stack's own scene, so one call to run moves both the manager's
        // timer and the ad network forward.
        te::GameObject& go = stack.run.scene().createObject("Managers");
        go.setActive(false);
        go.addComponent<XML_CONSTANTS>().VARIABLE.BANNER_ENABLED = bannerEnabled;
        gm = &go.addComponent<Game_Manager>();
        gm->isBannerRequestEnabled = requestEnabled;
        go.setActive(true);
    }
    int bannerLoads() { return stack.requests(te::AdFormat::Banner); }
};

TEST(Game_Manager, TheBannerReachesTheAdNetworkAtEightSecondsOnlyWhenTheRecordSaysSo) {
    {
        SCOPED_TRACE("enabled, outside the consent region");
        BannerLaunch g(te::ConsentDialogState::DoesNotApply, 1);
        // The two runs stop at 7.9 s and 8.1 s, one on each side of the 8 s mark, which leaves
        // room for rounding in the frame steps.
        g.stack.run.runFor(7.9f);
        EXPECT_EQ(g.bannerLoads(), 0);
        g.stack.run.runFor(0.2f);
        EXPECT_EQ(g.bannerLoads(), 1);
        ASSERT_TRUE(g.stack.network().banner().has_value());
        EXPECT_EQ(g.stack.network().banner()->position, te::AdBannerPosition::Bottom);
        g.stack.run.runFor(20);
        EXPECT_EQ(g.bannerLoads(), 1) << "one request per start";
    }
    {
        SCOPED_TRACE("switched off in the record at the 8 s mark");
        BannerLaunch g(te::ConsentDialogState::DoesNotApply, 0);
        g.stack.run.runFor(8.1f);
        // At this point 8.1 s have passed and the decision has been taken. Enabling the banner and
        // announcing the record for another 20 s must not bring a late request.
        XML_CONSTANTS::instance->VARIABLE.BANNER_ENABLED = 1;  // a later tuning update
        XML_CONSTANTS::instance->XmlUpdate();
        g.stack.run.runFor(20);
        EXPECT_EQ(g.bannerLoads(), 0);
    }
    {
        SCOPED_TRACE("switched off by the build's test settings");
        BannerLaunch g(te::ConsentDialogState::DoesNotApply, 1, false);
        g.stack.run.runFor(10);
        EXPECT_EQ(g.bannerLoads(), 0);
    }
}

TEST(Game_Manager, AConsentAnswerAfterTheEightSecondMarkStillBringsTheBanner) {
    struct Case {
        const char* name;
        float answerAt;  // seconds after the start
        bool accept;
    };
    const Case cases[] = {
        {"answered before the mark", 3, true},
        {"accepted after the mark", 12, true},
        {"rejected after the mark: still a banner", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerLaunch g(te::ConsentDialogState::Applies, 1);
        // Requires the dialog to be showing before it answers, so a case can't pass by answering a
        // question that was never asked.
        auto answer = [&] {
            EXPECT_TRUE(g.stack.dialog->activeSelf());
            c.accept ? g.stack.gdpr->GDPR_Accept() : g.stack.gdpr->GDPR_Reject();
        };
        if (c.answerAt < 8) {
            g.stack.run.runFor(c.answerAt);
            answer();
            // Tops the time up to 8.1 s in total: an answer at 3 s is followed by 5.1 s more.
            g.stack.run.runFor(8.1f - c.answerAt);
        } else {
            g.stack.run.runFor(8.1f);
            EXPECT_EQ(g.bannerLoads(), 0) << "the 8 s request came before any consent";
            // From 8.1 s to the answer at 12 s there are 3.9 s left.
            g.stack.run.runFor(c.answerAt - 8.1f);
            answer();
        }
        // In the late cases no frame runs between the answer and this check, so the banner load
        // has to happen within the answer call itself.
        EXPECT_EQ(g.bannerLoads(), 1);
        EXPECT_TRUE(g.stack.network().banner().has_value());
        g.stack.gdpr->GDPR_Accept();  // a later answer brings no second request
        g.stack.run.runFor(5);
        EXPECT_EQ(g.bannerLoads(), 1);
    }
}

TEST_F(GameManagerLaunch, TheFrameRateKeeperRestoresSixtyEveryFiveSeconds) {
    launch();
    EXPECT_EQ(te::Time::targetFrameRate(), 60);
    runner->step();
    te::Time::setTargetFrameRate(30);
    // With the setting changed to 30 after the first step, 4.8 s is still short of the next
    // correction. The following 0.3 s brings the total to about 5.1 s, past the five-second mark.
    runner->runFor(4.8f);
    EXPECT_EQ(te::Time::targetFrameRate(), 30);
    runner->runFor(0.3f);
    EXPECT_EQ(te::Time::targetFrameRate(), 60);
}

TEST_F(GameManagerLaunch, PauseStoresTheFieldsAndOnlySaveHighScoreRaisesTheHighScore) {
    te::PlayerPrefs::setInt("HighScore", 40);
    Game_Manager& gm = launch();
    EXPECT_EQ(Game_Manager::HighScore, 40);
    // Reset takes the current high score, 40, as the score to beat. A score of 30 then changes
    // nothing, while 55 replaces the high score and raises the flag.
    gm.Reset();
    EXPECT_EQ(Game_Manager::scoreTobeat, 40);
    Game_Manager::CurrentScore = 30;
    gm.SaveHighScore();
    EXPECT_EQ(Game_Manager::HighScore, 40);
    EXPECT_FALSE(Game_Manager::isHighScoreReached);
    Game_Manager::CurrentScore = 55;
    gm.SaveHighScore();
    EXPECT_EQ(Game_Manager::HighScore, 55);
    EXPECT_TRUE(Game_Manager::isHighScoreReached);

    // Changed only in memory; the pause is what has to write it to the preferences, together with
    // the high score of 55.
    Game_Manager::global_gameover_Counter = 4;
    runner->scene().applicationPause(true);
    EXPECT_EQ(te::PlayerPrefs::getInt("HighScore"), 55);
    EXPECT_EQ(te::PlayerPrefs::getInt("global_gameover_Counter"), 4);

    // From a zero score to beat the flag stays down.
    te::PlayerPrefs::deleteAll();
    // This replaces the scene, so gm must not be used after it. The static flag was left true
    // above, so the final check also shows that it is lowered again on the way.
    Game_Manager& fresh = launch();
    fresh.Reset();
    Game_Manager::CurrentScore = 5;
    fresh.SaveHighScore();
    EXPECT_EQ(Game_Manager::HighScore, 5);
    EXPECT_FALSE(Game_Manager::isHighScoreReached);
}
