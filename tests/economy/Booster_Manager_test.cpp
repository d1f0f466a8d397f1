/*
 * Steps a scene with one booster in frames of 0.1 s and checks its remaining time, labels, scooper
 * size and stored state. Two clocks are at work: scene steps count a running booster down, while
 * the pinned WallClock moves only by hand and decides the time away. The order matters: making a
 * BoosterScene empties the store, a test then writes what an earlier launch left, and build()
 * starts the component that reads it.
 */
#include "economy/Booster_Manager.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/StoredTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/WiperController.h"
#include "settings/Game_Manager.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/Initial_Popup_Manager.h"

using namespace tessera;

namespace {

using economy_test::kStart;

struct BoosterScene {
    // Declared before the scene, so it is constructed first and destroyed last: the clock stays
    // pinned for the scene's whole life, and anything saved during teardown is wiped.
    economy_test::ClockAndStore env;
    te::SceneRunner run{0.1f};
    Booster_Manager* bm = nullptr;
    WiperController* wiper = nullptr;
    te::Text *label = nullptr, *label2 = nullptr, *message = nullptr;
    te::GameObject *running2 = nullptr, *running4 = nullptr;
    int offersOpened = 0, offersClosed = 0;

    // The settings and booster objects are inactive while their fields are filled in, so the
    // components start with everything in place.
    void build(int popupEnabled = 0) {
        te::Scene& s = run.scene();
        auto& xml = s.createObject("xml");
        xml.setActive(false);
        xml.addComponent<XML_CONSTANTS>().VARIABLE.BOOST_POPUP_ENABLED = popupEnabled;
        xml.setActive(true);
        auto& scooper = s.createObject("scooper");
        wiper = &scooper.addComponent<WiperController>();
        wiper->boostMultiplierScale = 2;
        auto& go = s.createObject("booster");
        go.setActive(false);
        bm = &go.addComponent<Booster_Manager>();
        bm->boosters.resize(1);
        Booster_Manager::BOOSTER& b = bm->boosters[0];
        b.DURATION = 300;
        label = &s.createObject("timer_LBL").addComponent<te::Text>();
        label2 = &s.createObject("timer_LBL_2").addComponent<te::Text>();
        message = &s.createObject("popupMessage").addComponent<te::Text>();
        b.timer_LBL = label;
        b.timer_LBL_2 = label2;
        b.popupMessage = message;
        // Entries 1 and 3 become buttons whose clicks are counted, 2 and 4 objects that show while
        // the booster runs; entry 0 stays empty.
        b.otherObjects.assign(5, {});
        auto& open = s.createObject("open").addComponent<te::Button>();
        open.onClick += [this] { ++offersOpened; };
        auto& close = s.createObject("close").addComponent<te::Button>();
        close.onClick += [this] { ++offersClosed; };
        b.otherObjects[1] = &open.gameObject();
        b.otherObjects[3] = &close.gameObject();
        running2 = &s.createObject("running2");
        running4 = &s.createObject("running4");
        running2->setActive(false);
        running4->setActive(false);
        b.otherObjects[2] = running2;
        b.otherObjects[4] = running4;
        go.setActive(true);
        run.step(2);  // OnAppEnter runs 0.02 s after creation
    }
    Booster_Manager::BOOSTER& b() { return bm->boosters[0]; }
};

// What an earlier launch left in the store.
void storeLeft(float remaining, int64_t savedAt) {
    te::PlayerPrefs::setFloat("remainingDuration_0", remaining);
    StoredTime::Write("boosterCurrentTime", savedAt);
}

TEST(Booster_Manager, FirstActivationRunsItsMinutesAndCountsDown) {
    BoosterScene t;
    t.build();
    EXPECT_EQ(t.label->text(), "5mins");
    EXPECT_EQ(t.message->text(), "DOUBLE THE SIZE OF YOUR SCOOPER FOR 5 MINUTES");
    EXPECT_FLOAT_EQ(t.b().remainingDuration, 0);  // the stored -1 came back as max(-1 - 0, 0)
    // A fresh store holds nothing: -1 + 300 + 1.
    t.b().remainingDuration = -1;
    t.bm->ApplyBooster(0);
    EXPECT_FLOAT_EQ(t.b().remainingDuration, 300);
    EXPECT_TRUE(t.b().isTicking);
    EXPECT_EQ(t.offersClosed, 1);
    EXPECT_TRUE(t.running2->activeSelf() && t.running4->activeSelf());
    EXPECT_TRUE(t.wiper->isBoosterActive);
    // One frame leaves 299.9 s, shown as 04:59 because fractions are cut.
    t.run.step();
    EXPECT_EQ(t.label->text(), "04:59");
    EXPECT_EQ(t.label2->text(), "04:59");
    // The scooper grows after 0.5 s, over 0.5 s.
    t.run.runFor(1.1f);
    // 1.2 s have passed since ApplyBooster, more than the 1 s of delay and growth; the 2 is
    // boostMultiplierScale.
    EXPECT_NEAR(t.wiper->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(t.label->text(), "04:58");  // the labels follow the whole seconds
    EXPECT_EQ(t.label2->text(), "04:58");
    // Extending a running booster: 100 + 300 + 1.
    t.b().remainingDuration = 100;
    t.bm->ApplyBooster(0);
    EXPECT_FLOAT_EQ(t.b().remainingDuration, 401);
    // It runs out in play: labels back to the minutes at half opacity, the scooper back.
    t.b().remainingDuration = 0.15f;
    // The first frame leaves 0.05 s of the 0.15, the second ends the booster.
    t.run.step(2);
    EXPECT_FALSE(t.b().isTicking);
    EXPECT_EQ(t.label->text(), "5mins");
    EXPECT_FLOAT_EQ(t.label->color.a, 0.5f);
    EXPECT_FALSE(t.running2->activeSelf());
    t.run.runFor(1.1f);
    EXPECT_NEAR(t.wiper->transform().localScale().x, 1.0f, 1e-4f);
}

// The remainder at launch is the stored one less the time away, never below 0: 200 - 150 = 50 runs
// on, 201 - 200 = 1 stays but does not run.
TEST(Booster_Manager, TimeAwayIsTakenFromTheStoredRemainder) {
    struct Case {
        const char* name;
        float left;
        double awaySeconds;
        bool ticking;
        float expected;
    } cases[] = {
        {"back after 150 s of 200", 200, 150, true, 50},
        {"back after 250 s of 200: over", 200, 250, false, 0},
        {"1 s left is not enough to run", 201, 200, false, 1},
        {"a clock set back an hour adds nothing", 200, -3600, true, 200},
        {"a stored time days ahead adds nothing", 200, -200000, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoosterScene t;
        // A negative awaySeconds puts the save time after kStart, as when the clock was set back
        // since.
        storeLeft(c.left, kStart - static_cast<int64_t>(c.awaySeconds * 1000));
        t.build();
        EXPECT_NEAR(t.b().remainingDuration, c.expected, 0.11);  // one frame of countdown
        EXPECT_EQ(t.b().isTicking, c.ticking);
        EXPECT_EQ(t.wiper->isBoosterActive, c.ticking);
        // The stored time is now: a second look finds no time away.
        EXPECT_EQ(StoredTime::Read("boosterCurrentTime"), kStart);
    }
}

// ApplyBooster adds 300 + 1 to what the launch left. A save time in the future takes nothing off,
// and a stored -1 has become 0 by then, so the idle case ends at 301, not 300.
TEST(Booster_Manager, VideoAddsItsFullDurationWhateverTheClock) {
    struct Case {
        const char* name;
        double awaySeconds;  // before the launch; negative: the clock was set back
        float left;          // what the earlier launch stored
        float expected;      // after one more video
    } cases[] = {
        {"running, no time away", 0, 100, 401},
        {"running, clock set back an hour", -3600, 100, 401},
        {"idle, clock set back a day: 0 + 300 + 1", -86400, -1, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoosterScene t;
        storeLeft(c.left, kStart - static_cast<int64_t>(c.awaySeconds * 1000));
        t.build();
        t.bm->ApplyBooster(0);
        EXPECT_NEAR(t.b().remainingDuration, c.expected, 0.11);  // one frame of countdown
    }
}

TEST(Booster_Manager, DamagedStoredTimeCountsAsMissing) {
    // The last one is larger than an int64_t can hold; -1x starts as a number but has text after
    // it.
    for (const char* bad : {"", "garbage", "-1x", "99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        BoosterScene t;
        te::PlayerPrefs::setFloat("remainingDuration_0", 120);
        te::PlayerPrefs::setString("boosterCurrentTime", bad);
        t.build();
        EXPECT_NEAR(t.b().remainingDuration, 120, 0.11);  // no time away
        EXPECT_TRUE(t.b().isTicking);
        EXPECT_EQ(StoredTime::Read("boosterCurrentTime"), kStart);
    }
}

TEST(Booster_Manager, RunningBoosterIsSavedEverySecond) {
    BoosterScene t;
    t.build();
    t.b().remainingDuration = -1;
    t.bm->ApplyBooster(0);
    for (int second = 1; second <= 3; ++second) {
        // Both clocks move by a second: the wall clock for the save time, the scene for the
        // countdown.
        te::WallClock::advance(1000);
        t.run.runFor(1.0f);
        SCOPED_TRACE(second);
        // What a kill now would leave: within a second of the remainder, at the current clock.
        EXPECT_NEAR(te::PlayerPrefs::getFloat("remainingDuration_0", -5), t.b().remainingDuration, 1.0f);
        EXPECT_NEAR(static_cast<double>(*StoredTime::Read("boosterCurrentTime")),
                    static_cast<double>(te::WallClock::nowMs()), 1000.0);
    }
    // Pausing saves and resuming takes the time away off.
    t.run.scene().applicationPause(true);
    const float left = t.b().remainingDuration;
    // No frame runs between pause and resume, so the 30 s come off through the wall clock alone.
    te::WallClock::advance(30'000);
    t.run.scene().applicationPause(false);
    EXPECT_NEAR(t.b().remainingDuration, left - 30, 1e-3);
}

// isInQueue is set to true before CustomStart and stays so only where the offer opens; in the
// other rows it is cleared. A setting of 1 opens the offer, 2 does not, and a booster with 100 s
// left keeps it shut.
TEST(Booster_Manager, StartUpOfferOpensOnlyWhenSwitchedOnAndIdle) {
    struct Case {
        int enabled;
        float stored;
        int opened;
        bool queued;
    } cases[] = {{0, -1, 0, false}, {2, -1, 0, false}, {1, -1, 1, true}, {1, 100, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BOOST_POPUP_ENABLED " << c.enabled << ", stored " << c.stored);
        BoosterScene t;
        if (c.stored > 0) storeLeft(c.stored, kStart);
        t.build(c.enabled);
        Game_Manager::seassionCount = 1;
        Booster_Manager::isInQueue = true;
        t.bm->CustomStart();
        t.run.step(1);
        EXPECT_EQ(t.offersOpened, 0);  // 0.2 s later
        t.run.runFor(0.25f);
        EXPECT_EQ(t.offersOpened, c.opened);
        EXPECT_EQ(Booster_Manager::isInQueue, c.queued);
        EXPECT_EQ(t.running2->activeSelf(), c.stored > 0);
    }
}

TEST(Booster_Manager, RemainingTimeFormats) {
    // Fractions are cut: 299.99 counts as 299 = 4 * 60 + 59. Hours appear from 3600 s on, so
    // 3723.7 is 1 * 3600 + 2 * 60 + 3, and they may take three digits. Negative input counts as 0.
    const std::pair<float, const char*> cases[] = {
        {299.99f, "04:59"}, {300, "05:00"},     {59.5f, "00:59"},      {0.4f, "00:00"},      {-3, "00:00"},
        {3599.9f, "59:59"}, {3600, "01:00:00"}, {3723.7f, "01:02:03"}, {360000, "100:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Booster_Manager::FormatRemaining(seconds), text) << seconds;
}

}  // namespace
