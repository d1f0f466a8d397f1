/*
 * Checks when routines resume and when they end. The host component's routines add a word to its
 * steps after each wait, so the order and number of words show how far they got as the runner
 * steps through frames. startRoutine runs a routine up to its first wait, and later frames carry
 * it on until it finishes, is stopped, or its object is deactivated or destroyed.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"

namespace {

struct Host : te::Component {
    std::vector<std::string> steps;
    bool flag = false;
    bool logLate = false;

    te::Routine Sequence() {
        steps.push_back("begin");
        co_await te::wait(0.45f);
        steps.push_back("after 0.45");
        // The condition reads flag through this, so the host must stay alive for as long as the
        // routine waits.
        co_await te::until([this] { return flag; });
        steps.push_back("flag");
        // The outer routine goes on once Nested has finished, so the frame that Nested waits for
        // delays "end" too.
        co_await Nested();
        steps.push_back("end");
    }
    te::Routine Nested() {
        co_await te::nextFrame();
        steps.push_back("nested");
    }
    te::Routine RealClock() {
        co_await te::waitRealtime(0.5f);
        steps.push_back("real");
    }
    te::Routine GameClock() {
        co_await te::wait(0.5f);
        steps.push_back("game");
    }
    te::Routine EndOfFrame() {
        co_await te::endOfFrame();
        steps.push_back("eof");
    }
    void LateUpdate() override {
        if (logLate) steps.push_back("late");
    }
};

}  // namespace

TEST(Routine, RunsToItsFirstWaitThenResumesOnTheGameClock) {
    te::SceneRunner r(0.1f);
    auto& h = r.scene().createObject("h").addComponent<Host>();
    auto id = h.startRoutine(h.Sequence());
    EXPECT_EQ(h.steps, (std::vector<std::string>{"begin"}));
    r.step(4);  // 0.4 s
    EXPECT_EQ(h.steps.size(), 1u);
    r.step(1);  // 0.5 s
    EXPECT_EQ(h.steps.back(), "after 0.45");
    // The flag is still unset, so the routine stays waiting however many frames pass.
    r.step(3);
    EXPECT_TRUE(h.isRoutineRunning(id));
    h.flag = true;
    r.step(1);
    EXPECT_EQ(h.steps.back(), "flag");
    // The frame before saw the flag and stopped at Nested's wait. This one adds "nested" and then
    // "end" together.
    r.step(1);
    EXPECT_EQ(h.steps.back(), "end") << h.steps.back();
    EXPECT_EQ(h.steps[h.steps.size() - 2], "nested");
    EXPECT_FALSE(h.isRoutineRunning(id));
    h.stopRoutine(id);  // safe after it ended
}

TEST(Routine, GameClockFollowsTimeScaleRealClockDoesNot) {
    te::SceneRunner r(0.1f);
    auto& h = r.scene().createObject("h").addComponent<Host>();
    te::Time::setTimeScale(0.5f);
    h.startRoutine(h.RealClock());
    h.startRoutine(h.GameClock());
    // At half speed 0.55 s of real time is about 0.28 s of game time, enough for the real wait of
    // 0.5 s but not for the game one. The second run brings game time to about 0.53 s.
    r.runFor(0.55f);
    EXPECT_EQ(std::count(h.steps.begin(), h.steps.end(), "real"), 1);
    EXPECT_EQ(std::count(h.steps.begin(), h.steps.end(), "game"), 0);
    r.runFor(0.5f);
    EXPECT_EQ(std::count(h.steps.begin(), h.steps.end(), "game"), 1);
}

TEST(Routine, EndOfFrameResumesAfterLateUpdate) {
    te::SceneRunner r;
    auto& h = r.scene().createObject("h").addComponent<Host>();
    h.logLate = true;
    h.startRoutine(h.EndOfFrame());
    r.step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"late", "eof"}));
}

TEST(Routine, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (Case c : {Case{"deactivate", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.name);
        te::SceneRunner r(0.1f);
        auto& go = r.scene().createObject("h");
        auto& h = go.addComponent<Host>();
        auto id = h.startRoutine(h.GameClock());
        if (c.destroy) {
            r.scene().destroy(go);
            // The host is freed at the end of this frame, so the scene is asked for its count
            // instead of the host.
            r.step();
            EXPECT_EQ(r.scene().routineCount(), 0u);
            continue;
        }
        go.setActive(false);
        // Deactivation ends the routine at once, with no frame in between.
        EXPECT_FALSE(h.isRoutineRunning(id));
        go.setActive(true);
        // Twice the routine's wait, so a routine that had come back would have left its word by
        // now.
        r.runFor(1.0f);
        EXPECT_TRUE(h.steps.empty()) << "a stopped routine does not come back on reactivation";
    }
}

TEST(Routine, StopAllStopsOnlyThisComponentsRoutines) {
    te::SceneRunner r(0.1f);
    auto& a = r.scene().createObject("a").addComponent<Host>();
    auto& b = r.scene().createObject("b").addComponent<Host>();
    a.startRoutine(a.GameClock());
    b.startRoutine(b.GameClock());
    a.stopAllRoutines();
    // Both routines wait 0.5 s, so b's word shows that a's would have come too had it not been
    // stopped.
    r.runFor(0.6f);
    EXPECT_TRUE(a.steps.empty());
    EXPECT_EQ(b.steps, (std::vector<std::string>{"game"}));
}
