/*
 * Checks what time away from the game earns, when the window that reports it shows, and how the
 * start-up queue moves on to the booster offer. A small scene is put together by hand and run in
 * steps of 0.05 s. The time of the last visit goes into the store before build() sets the objects
 * active, so it is there when the managers wake. The tests follow the queue through isInQueue and
 * through the scheduled CheckBooster call, which marks the booster's turn.
 */
#include "economy/Offline_Manager.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "app/scene/FloorLinks.h"
#include "economy/Booster_Manager.h"
#include "economy/StoredTime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/Initial_Popup_Manager.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

using economy_test::kStart;

struct OfflineScene {
    // Declared before the runner, so it is built first and outlives the scene.
    economy_test::ClockAndStore env;
    te::SceneRunner run{0.05f};
    Offline_Manager* om = nullptr;
    Booster_Manager* bm = nullptr;
    Velo_Events* window = nullptr;
    Velo_Events* buttons = nullptr;
    te::Text *amount = nullptr, *doubled = nullptr;
    int boosterTurns = 0;

    void build(float factor = 1, bool enabled = true) {
        tessera::FloorLinks::connect();
        te::Scene& s = run.scene();
        auto& xml = s.createObject("xml");
        // Inactive while the factor is set, so the component does not go live with a default one.
        // It is live before the economy object wakes.
        xml.setActive(false);
        xml.addComponent<XML_CONSTANTS>().VARIABLE.local_offline_factor = factor;
        xml.setActive(true);
        auto& w = s.createObject("window");
        w.addComponent<te::CanvasGroup>();
        window = &w.addComponent<Velo_Events>();
        window->disableTime = 0.1f;
        auto& bw = s.createObject("buttons", &w.transform());
        buttons = &bw.addComponent<Velo_Events>();
        amount = &s.createObject("amount").addComponent<te::Text>();
        doubled = &s.createObject("double").addComponent<te::Text>();
        auto& go = s.createObject("economy");
        // Kept inactive until the fields are filled and the three managers attached; otherwise
        // Offline_Manager could wake with null windows and labels.
        go.setActive(false);
        om = &go.addComponent<Offline_Manager>();
        om->IS_FEATURE_ENABLED = enabled;
        om->window = window;
        om->buttons_window = buttons;
        om->lbl_amount = amount;
        om->lbl_double_amount = doubled;
        bm = &go.addComponent<Booster_Manager>();
        go.addComponent<Initial_Popup_Manager>();
        go.setActive(true);
    }
    bool shown() const { return window->gameObject().activeSelf(); }
    // Seconds until the booster's turn came (its check is scheduled), or -1.
    float untilBoosterTurn(float timeout) {
        const float start = run.scene().clock().realtime;
        // The -1 of a timeout lies outside the tolerance of each expected delay here (0, 0.25 and
        // 1 s), so a turn that never comes fails the test.
        if (!run.runUntil([this] { return bm->isInvoking("CheckBooster"); }, timeout)) return -1;
        return static_cast<float>(run.scene().clock().realtime - start);
    }
};

TEST(Offline_Manager, AmountFollowsTheRateAndItsCaps) {
    struct Case {
        const char* name;
        double away;
        float factor;
        float amount;
    } cases[] = {
        {"60 s: 10 a minute", 60, 1, 10},
        {"2 h with factor 1: one hour counted", 7200, 1, 600},
        {"3 h with factor 5", 3 * 3600, 5, 9000},
        {"a clock set back", -600, 1, -100},
    };
    // Three hours with factor 5 count in full: 180 min * 10 * 5 = 9000. With factor 1, two hours
    // stop at 60 min * 10 = 600. A negative time is not raised to zero here: -10 min gives -100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineScene t;
        t.build(c.factor);
        t.om->timeDifference = static_cast<float>(c.away);
        t.om->Calculate_Offline_Value();
        EXPECT_NEAR(t.om->amount, c.amount, 1e-2);
    }
}

TEST(Offline_Manager, TwoHoursAwayCountsUpThenTheQueueMovesOn) {
    OfflineScene t;
    StoredTime::Write("offlineCurrentTime", kStart - 2 * 3600 * 1000);
    t.build();
    t.run.runFor(0.9f);
    EXPECT_FALSE(t.shown());  // 1 s after the queue reached it
    t.run.runFor(0.2f);
    ASSERT_TRUE(t.shown());
    EXPECT_FLOAT_EQ(t.om->amount, 600);
    EXPECT_EQ(t.doubled->text(), "<sprite=0> 1.20k");
    EXPECT_FALSE(t.buttons->gameObject().activeSelf());
    EXPECT_EQ(StoredTime::Read("offlineCurrentTime"), kStart);  // moved on as it showed
    // Partway through the count-up the number must lie between a third and two thirds of 600, so a
    // label that jumps straight to the total fails.
    t.run.runFor(0.75f);
    EXPECT_GT(t.om->displayAmount, 200);
    EXPECT_LT(t.om->displayAmount, 400);
    t.run.runFor(0.85f);
    EXPECT_EQ(t.amount->text(), "<sprite=0>600");
    EXPECT_TRUE(t.buttons->gameObject().activeSelf());
    // Closing hands over to the booster offer 0.25 s later.
    EXPECT_TRUE(Offline_Manager::isInQueue);
    t.om->Hide_Window();
    // The tolerance is a little over one 0.05 s step, as the turn can only be noticed between
    // steps.
    EXPECT_NEAR(t.untilBoosterTurn(1), 0.25f, 0.06f);
    EXPECT_FALSE(Offline_Manager::isInQueue);
}

TEST(Offline_Manager, ShortOrNegativeTimeAwayShowsNoWindow) {
    struct Case {
        const char* name;
        const char* stored;  // null: nothing stored
        int64_t awayMs;
    } cases[] = {{"first launch", nullptr, 0},
                 {"60 s", "", 60'000},
                 {"90 s is exactly 15", "", 90'000},
                 {"a clock set back", "", -3'600'000},
                 {"damaged", "not a time", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineScene t;
        // Text in `stored` goes in raw, past StoredTime::Write, so that a damaged value reaches
        // the reader.
        if (c.stored && *c.stored) te::PlayerPrefs::setString("offlineCurrentTime", c.stored);
        else if (c.stored) StoredTime::Write("offlineCurrentTime", kStart - c.awayMs);
        t.build();
        // 90 s earn 1.5 * 10 = 15 and still show nothing, so the window needs more than 15. The
        // booster's turn comes after the same 1 s as the window would.
        EXPECT_NEAR(t.untilBoosterTurn(2), 1.0f, 0.11f);
        EXPECT_FALSE(t.shown());
        EXPECT_TRUE(StoredTime::Read("offlineCurrentTime"));
    }
}

TEST(Offline_Manager, SwitchedOffTheQueueStartsWithTheBooster) {
    OfflineScene t;
    StoredTime::Write("offlineCurrentTime", kStart - 2 * 3600 * 1000);
    t.build(1, false);
    EXPECT_FALSE(Offline_Manager::isInQueue);
    // The two hours stored above would open the window if the feature were on; here the booster's
    // turn comes within about one step.
    EXPECT_NEAR(t.untilBoosterTurn(1), 0.0f, 0.06f);
    t.run.runFor(2);
    EXPECT_FALSE(t.shown());
}

}  // namespace
