/*
 * Drives single tweens frame by frame through a SceneRunner and checks their values, their timing
 * and their callbacks. Tests make a tween through Tween::to or the Fixture, set it up before its
 * first frame, then step the scene, whose TweenSystem moves the tween by calling its setter. Frame
 * counts and clock readings are compared exactly where the frame length allows it. Handles get as
 * much attention as values: they may be copied, outlive their tween or even its scene, and calls
 * through them must then do nothing.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace te {
namespace {

// 1/16 s frames: every time below is exact in binary, so frame counts are exact too.
constexpr float kFrame = 0.0625f;

// Counting setter calls in writes shows whether a tween has touched the value, even when it wrote
// the number that was already there. The lambdas made here point into the fixture, so it must live
// as long as its tweens run.
struct Fixture {
    SceneRunner runner{kFrame};
    GameObject& owner = runner.scene().createObject("owner");
    float value = 0;
    int writes = 0;

    // Without a target the tween belongs to owner, which stays alive for the whole test. Tests
    // about destruction or killAll depend on which object is given here.
    Tween tweenTo(float end, float duration, Object* target = nullptr) {
        return Tween::to(
            target ? target : &owner, [this] { return value; },
            [this](float v) {
                value = v;
                ++writes;
            },
            end, duration);
    }
    // Frames until pred holds, checked after each frame; -1 past the limit.
    int framesUntil(const std::function<bool()>& pred, int limit = 1000) {
        // Counting starts at 1 because the condition is looked at after a step; a condition that
        // already holds still costs one frame.
        for (int i = 1; i <= limit; ++i) {
            runner.step();
            if (pred()) return i;
        }
        return -1;
    }
};

TEST(Tween, DefaultEaseIsOutQuadAndEndsExactlyAtItsDuration) {
    Fixture f;
    bool done = false;
    Tween t = f.tweenTo(10, 1).onComplete([&] { done = true; });
    f.runner.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.value, 7.5f);  // out-quad: 1 - (1 - 0.5)^2
    EXPECT_TRUE(t.isPlaying());
    // 0.5 + 0.4375 = 0.9375 s, one frame short of the end.
    f.runner.runFor(0.4375f);
    EXPECT_FALSE(done);
    f.runner.step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(f.value, 10);
    EXPECT_FALSE(t.isActive());  // finished tweens go
}

TEST(Tween, DelayedTweenStartsAfterItsDelayFromTheValueThen) {
    Fixture f;
    Tween t = f.tweenTo(1, 1).setDelay(0.5f).setEase(Ease::Linear);
    f.runner.runFor(0.25f);
    f.value = 0.5f;  // changed during the delay: the tween starts from here
    // Stops at 0.4375 s, the last frame inside the delay, where the setter must not have been
    // called yet.
    f.runner.runFor(0.1875f);
    EXPECT_EQ(f.writes, 0);
    f.runner.step();
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    f.runner.runFor(0.5f);
    // Half of the way from 0.5 to 1. A start value read when the tween was made would give 0.5
    // here.
    EXPECT_FLOAT_EQ(f.value, 0.75f);
    EXPECT_EQ(f.framesUntil([&] { return !t.isActive(); }), 8);  // 1.5 s after it was made
}

TEST(Tween, MadeDuringAFrameEndsDelayPlusDurationAfterThatFramesTime) {
    // Same rule as a routine's wait: both count from the clock time the frame already shows.
    Fixture f;
    f.runner.runFor(0.25f);
    double made = -1, ended = -1;
    // Made between frames at 0.25 s, a call with no delay runs in the next frame, at 0.3125 s.
    Tween::delayedCall(0, [&] {
        made = Time::timeAsDouble();
        Fixture* fp = &f;
        fp->tweenTo(1, 0.5f).setDelay(0.25f).onComplete([&] { ended = Time::timeAsDouble(); });
    });
    f.runner.runFor(2);
    EXPECT_DOUBLE_EQ(made, 0.3125);
    // 0.25 of delay + 0.5 of duration, counted from the callback's frame.
    EXPECT_DOUBLE_EQ(ended, made + 0.75);
}

// Starts a tween and a routine wait of the same length at its first frame.
class Starter : public Component {
public:
    double tweenEnd = -1, waitEnd = -1;
    float value = 0;
    // Delay and duration add up to the routine's wait, 0.25 + 0.5 = 0.75, so both ends should read
    // the same clock time.
    void Start() override {
        Tween::to(
            this, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
            .setDelay(0.25f)
            .onComplete([this] { tweenEnd = Time::timeAsDouble(); });
        startRoutine(waitThenMark());
    }
    Routine waitThenMark() {
        // Suspends the routine; the line below runs in the frame in which the wait is over.
        co_await wait(0.75f);
        waitEnd = Time::timeAsDouble();
    }
};

TEST(Tween, MadeInStartEndsOnTheSameFrameAsARoutineWaitOfTheSameLength) {
    Fixture f;
    // Three frames bring the clock to 0.1875, so Start runs at a time other than zero and an end
    // counted from the scene's beginning would be seen.
    f.runner.step(3);
    Starter& s = f.runner.scene().createObject("starter").addComponent<Starter>();
    f.runner.runFor(2);
    EXPECT_DOUBLE_EQ(s.tweenEnd, 0.25 + 0.75);  // Start ran in the frame at 0.25
    EXPECT_DOUBLE_EQ(s.waitEnd, s.tweenEnd);
}

TEST(Tween, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;  // seconds after start
        float expect;
        int steps;
    };
    // A 0.5 s linear tween from 0 to 1.
    const Case cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 0.75f, 0.5f, 1},
        {"restart ends at the end", 3, LoopType::Restart, 1.5f, 1.0f, 3},
        {"yoyo comes back", 2, LoopType::Yoyo, 0.875f, 0.25f, 1},
        {"yoyo of two ends where it started", 2, LoopType::Yoyo, 1.0f, 0.0f, 2},
        {"yoyo of three ends at the end", 3, LoopType::Yoyo, 1.5f, 1.0f, 3},
        {"endless yoyo after nine loops", -1, LoopType::Yoyo, 4.75f, 0.5f, 9},
    };
    // Dividing the time by 0.5 gives the loops: 4.75 s is 9.5 loops, so nine steps are done and
    // the tenth, which runs backwards, is halfway at 0.5. At 0.875 s the way back is three
    // quarters done, which leaves 0.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int steps = 0;
        f.tweenTo(1, 0.5f).setEase(Ease::Linear).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; });
        f.runner.runFor(c.at);
        EXPECT_NEAR(f.value, c.expect, 1e-6);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(Tween, YoyoHopWithDelayAndEaseReturnsToItsStartAtTheExpectedTime) {
    // Up by 0.65 and back, 0.2 s each way, after 0.3 s, with frames of 1/60 s.
    SceneRunner runner(1.0f / 60);
    GameObject& cell = runner.scene().createObject("cell");
    float y = 2;
    bool done = false;
    Tween::to(
        &cell, [&] { return y; }, [&](float v) { y = v; }, 0.65f, 0.2f)
        .setRelative()
        .setLoops(2, LoopType::Yoyo)
        .setEase(Ease::InSine)
        .setDelay(0.3f)
        .onComplete([&] { done = true; });
    runner.runFor(0.5f);
    // The top is reached at 0.3 + 0.2 = 0.5 s. Frames of 1/60 s are not exact in binary, so the
    // value gets a tolerance.
    EXPECT_NEAR(y, 2.65f, 1e-4);
    runner.runFor(0.18f);
    EXPECT_FALSE(done);
    // Crosses 0.7 s, the delay plus two loops of 0.2 s; the check before it stands at 0.68 s.
    runner.runFor(0.02f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(y, 2);
}

TEST(Tween, SpeedBasedLastsDistanceOverSpeed) {
    for (float distance : {1.0f, 6.5f, 13.0f}) {
        SCOPED_TRACE(distance);
        Fixture f;
        f.value = 3;
        // The second argument is now a speed, 6.5 units per second, and the length follows from
        // the distance: 13 units take 2 s.
        Tween t = f.tweenTo(3 + distance, 6.5f).setSpeedBased();
        SceneRunner& r = f.runner;
        r.setFrameDt(1.0f / 1024);  // fine frames to read the length
        const int frames = f.framesUntil([&] { return !t.isActive(); }, 100000);
        // A tween ends on a whole frame, so the count may exceed the true length by up to one.
        // Over 1 unit that is 1 / 6.5 s, or about 157.5 frames.
        EXPECT_NEAR(frames / 1024.0, distance / 6.5, 1.0 / 1024);
        EXPECT_FLOAT_EQ(f.value, 3 + distance);
    }
}

TEST(Tween, RelativeEndIsAnOffsetFromTheStart) {
    Fixture f;
    f.value = 4;
    // The end is added to the start value: 4 - 1.5 = 2.5.
    f.tweenTo(-1.5f, 0.5f).setRelative();
    f.runner.runFor(1);
    EXPECT_FLOAT_EQ(f.value, 2.5f);
}

TEST(Tween, GameClockTweensFollowTheTimeScaleRealClockOnesDoNot) {
    Fixture f;
    Time::setTimeScale(0.5f);
    float real = 0;
    Tween game = f.tweenTo(1, 1);
    Tween wall = Tween::to(
                     &f.owner, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1)
                     .setIgnoreTimeScale();
    EXPECT_EQ(f.framesUntil([&] { return !wall.isActive(); }), 16);
    // After the first 16 frames the game clock has advanced 0.5 s, half of this tween's length, so
    // it needs 16 more.
    EXPECT_EQ(f.framesUntil([&] { return !game.isActive(); }), 16);  // 2 s of real time in all
    EXPECT_FLOAT_EQ(f.value, 1);
    EXPECT_FLOAT_EQ(real, 1);
}

TEST(Tween, KillLeavesTheValueWhereItIsAndIsSafeToRepeat) {
    Fixture f;
    int completed = 0, killed = 0;
    Tween t =
        f.tweenTo(1, 1).setEase(Ease::Linear).onComplete([&] { ++completed; }).onKill([&] { ++killed; });
    // Copies refer to the same tween: killing it through t makes this one inactive as well.
    Tween copy = t;
    f.runner.runFor(0.25f);
    t.kill();
    f.runner.runFor(1);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(copy.isActive());
    copy.kill();
    // On a tween that is gone, even a kill with completion must not write the end or call
    // anything, which the unchanged counts confirm.
    copy.kill(true);
    copy.pause();
    copy.restart();
    copy.setDelay(2).onComplete([] { FAIL(); });
    EXPECT_EQ(killed, 1);
    Tween().kill();  // a null handle too
}

TEST(Tween, KillWithCompleteJumpsToTheEndWithCallbacks) {
    Fixture f;
    int completed = 0;
    Tween t = f.tweenTo(1, 1).setDelay(5).onComplete([&] { ++completed; });
    t.kill(true);  // before it even started
    // No frame has run and the 5 s delay is still ahead, yet the kill itself writes the end value
    // and calls onComplete.
    EXPECT_FLOAT_EQ(f.value, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.isActive());
    t.kill(true);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, ADestroyedTargetEndsItsTweensWithoutCallbacks) {
    Fixture f;
    GameObject& other = f.runner.scene().createObject("other");
    bool called = false;
    Tween t = f.tweenTo(1, 1, &other)
                  .onComplete([&] { called = true; })
                  .onUpdate([&] { called = true; })
                  .onKill([&] { called = true; });
    f.runner.scene().destroy(other);
    EXPECT_TRUE(t.isActive());  // destruction waits for the end of the frame
    f.runner.step();            // the tween still moves in this frame; the object goes at its end
    const int writes = f.writes;
    // The tween still moved in the frame just stepped and could call onUpdate, so the flag is
    // cleared before the stretch that must stay silent.
    called = false;
    EXPECT_FALSE(t.isActive());
    f.runner.runFor(2);
    EXPECT_EQ(f.writes, writes);
    EXPECT_FALSE(called);  // not even onKill: its captures may point into the object
    EXPECT_EQ(f.runner.scene().system<TweenSystem>().activeCount(), 0u);
}

TEST(Tween, PauseHoldsAndPlayResumes) {
    Fixture f;
    Tween t = f.tweenTo(1, 1).setEase(Ease::Linear);
    f.runner.runFor(0.25f);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    // Far longer than the tween itself: had paused time counted, it would be finished when play()
    // resumes it at 0.25.
    f.runner.runFor(5);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    t.play();
    f.runner.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.value, 0.75f);
}

TEST(Tween, KeptTweenPlaysBackwardsRewindsAndRestarts) {
    Fixture f;
    // Without setAutoKill(false) the tween would be gone once it completes, and the calls below
    // would have nothing to act on.
    Tween t = f.tweenTo(1, 0.5f).setEase(Ease::Linear).setAutoKill(false);
    f.runner.runFor(1);
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.isActive());
    t.playBackwards();
    f.runner.runFor(0.25f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    f.runner.runFor(1);
    EXPECT_FLOAT_EQ(f.value, 0);
    // Arriving back at the start stops the tween but keeps it alive, so playForward can pick it up
    // again.
    EXPECT_FALSE(t.isPlaying());
    t.playForward();
    f.runner.runFor(0.25f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    t.rewind();
    EXPECT_FLOAT_EQ(f.value, 0);
    // rewind also pauses, so a whole second passes without movement, whereas restart below goes
    // back to the start and plays.
    f.runner.runFor(1);
    EXPECT_FLOAT_EQ(f.value, 0);
    t.restart();
    f.runner.runFor(0.25f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
}

TEST(Tween, CallbacksComeInOrderOncePerEvent) {
    Fixture f;
    std::vector<std::string> log;
    f.tweenTo(1, 0.25f)
        .setLoops(2)
        .onStart([&] { log.push_back("start"); })
        .onUpdate([&] { log.push_back("update"); })
        .onStepComplete([&] { log.push_back("step"); })
        .onComplete([&] { log.push_back("complete"); })
        .onKill([&] { log.push_back("kill"); });
    f.runner.runFor(1);
    // A loop of 0.25 s takes four frames. The update of a loop's last frame comes before its step,
    // and at the very end the order is step, complete, kill.
    const std::vector<std::string> expect = {"start", "update",   "update", "update", "update",
                                             "step",  "update",   "update", "update", "update",
                                             "step",  "complete", "kill"};
    EXPECT_EQ(log, expect);
}

TEST(Tween, CallbacksMayKillOrReplaceTheirOwnTween) {
    Fixture f;
    int updates = 0, first = 0, second = 0;
    bool completed = false;
    Tween a = f.tweenTo(1, 1).setEase(Ease::Linear).onComplete([&] { completed = true; });
    // Set after the tween is made because the callback needs the handle a, which it holds by
    // reference.
    a.onUpdate([&] {
        if (++updates == 3) a.kill();
    });
    float x = 0;
    Tween b = Tween::to(
                  &f.owner, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.125f)
                  .setLoops(4);
    // Replaces the callback from inside its own call. The new one counts from the next step on, so
    // four loops give one call to the first and three to the second.
    b.onStepComplete([&] {
        ++first;
        b.onStepComplete([&] { ++second; });
    });
    f.runner.runFor(2);
    EXPECT_EQ(updates, 3);
    // Three frames of 1/16 s: the kill comes after the third value was written and keeps it.
    EXPECT_FLOAT_EQ(f.value, 0.1875f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST(Tween, AFrameLongerThanSeveralLoopsCountsEveryStep) {
    Fixture f;
    int steps = 0;
    f.tweenTo(1, 0.125f).setLoops(-1).setEase(Ease::Linear).onStepComplete([&] { ++steps; });
    f.runner.setFrameDt(0.3125f);  // 2.5 loops
    f.runner.step();
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(f.value, 0.5f, 1e-6);
    f.runner.step();
    // Two frames make 0.625 s, exactly five loops, so a loop that ends right at a frame's time
    // counts in that frame.
    EXPECT_EQ(steps, 5);
}

TEST(Tween, ZeroLengthAndDelayedCallsCompleteOnTheirFrame) {
    Fixture f;
    int calls = 0;
    f.tweenTo(5, 0);
    Tween::delayedCall(0.25f, [&] { ++calls; });
    Tween::delayedCall(
        0.25f, [&] { ++calls; }, true);
    // Halves the game clock. After 0.25 s of frames the real-clock call is due, but the game clock
    // shows 0.125 and its call needs another 0.25 s.
    Time::setTimeScale(0.5f);
    f.runner.step();
    EXPECT_FLOAT_EQ(f.value, 5);
    f.runner.runFor(0.1875f);
    EXPECT_EQ(calls, 1);  // the real-clock one
    f.runner.runFor(0.25f);
    EXPECT_EQ(calls, 2);
}

TEST(Tween, TweensOfEveryValueType) {
    Fixture f;
    Vector2 v2(0);
    Vector4 v4(0);
    Color c = Color::black();
    Tween::to(
        &f.owner, [&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2(2, -2), 1)
        .setEase(Ease::Linear);
    Tween::to(
        &f.owner, [&] { return v4; }, [&](const Vector4& v) { v4 = v; }, Vector4(4), 1)
        .setEase(Ease::Linear);
    Tween::to(
        &f.owner, [&] { return c; }, [&](const Color& v) { c = v; }, Color(1, 0.5f, 0, 0), 1)
        .setEase(Ease::Linear);
    // The expected values are exact in binary, so == can be used. Black starts with an alpha of 1,
    // which falls to 0.5 on the way to 0.
    f.runner.runFor(0.5f);
    EXPECT_EQ(v2, Vector2(1, -1));
    EXPECT_EQ(v4, Vector4(2));
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST(Tween, FromSetsTheStartValue) {
    Fixture f;
    f.value = 9;
    // from replaces the value that would be read at the start. Starting at 9, the tween would
    // stand at 5 at half time.
    f.tweenTo(1, 1).from(0.0f).setEase(Ease::Linear);
    f.runner.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
}

TEST(Tween, BadSetupIsLoggedAndLeavesTheTweenAsItWas) {
    Fixture f;
    LogCapture logs;
    // Neither 0 nor -3 is accepted as a loop count, so the tween keeps its single loop; -1 is the
    // value for endless loops.
    Tween t = f.tweenTo(1, 1).setEase(Ease::Linear).setLoops(0).setLoops(-3);
    f.runner.runFor(0.5f);
    // Had any of these taken effect, the tween would not have ended at 1 s with the value 1.
    t.setDelay(3).setLoops(4).setRelative();  // after start: ignored
    f.runner.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.value, 1);
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(logs.contains("setLoops(0) ignored"));
    EXPECT_TRUE(logs.contains("setDelay ignored"));
    // A Vector3 cannot start a tween of a float, so the call is logged instead of converted.
    f.tweenTo(1, 1).from(Vector3(0));
    EXPECT_TRUE(logs.contains("from ignored"));
    Tween empty = Tween::to(
        &f.owner, std::function<float()>(), [](float) {}, 1.0f, 1);
    // The handle returned for a refused tween is inactive, just like one whose tween has ended.
    EXPECT_FALSE(empty.isActive());
    EXPECT_TRUE(logs.contains("getter or the setter is empty"));
}

TEST(Tween, KillAllEndsTheTweensOfOneTarget) {
    Fixture f;
    GameObject& other = f.runner.scene().createObject("other");
    float x = 0;
    f.tweenTo(1, 1);
    f.tweenTo(2, 1);
    Tween keep = Tween::to(
        &other, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1);
    EXPECT_TRUE(Tween::isTweening(&f.owner));
    // Returns how many tweens were ended. They had not run a frame yet, and those waiting for
    // their first one count too.
    EXPECT_EQ(Tween::killAll(&f.owner), 2);
    EXPECT_FALSE(Tween::isTweening(&f.owner));
    EXPECT_TRUE(keep.isActive());
}

TEST(Tween, HandlesFromAnEarlierSceneReadAsGone) {
    Tween old;
    {
        Fixture f;
        old = f.tweenTo(1, 5);
        EXPECT_TRUE(old.isActive());
    }
    Fixture g;
    g.tweenTo(1, 5);  // most likely the same slot
    EXPECT_FALSE(old.isActive());
    // Must not reach the new tween even if it took over the old one's slot; g.value moving
    // afterwards shows that it did not.
    old.kill();
    g.runner.runFor(0.5f);
    EXPECT_GT(g.value, 0);
}

}  // namespace
}  // namespace te
