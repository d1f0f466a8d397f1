/*
 * Plays sequences in a scene with a fixed frame length and checks where the animated values stand
 * at chosen times. Tests build a fresh Fixture, chain tweens of its a and b into a sequence, run
 * the clock part of the way, compare, then run on past the end. Marks pushed into events prove
 * both the order and the time of callbacks. The later tests cover kills, destroyed targets, the
 * real clock and parts that a sequence refuses.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"

namespace te {
namespace {

constexpr float kFrame = 0.0625f;  // exact in binary

struct Fixture {
    SceneRunner runner{kFrame};
    GameObject& owner = runner.scene().createObject("owner");
    float a = 0, b = 0;
    std::vector<std::string> events;

    // Linear ease makes the expected values plain fractions of the range. The start is read
    // through the getter when the tween begins to play, so two of these in a row continue from
    // each other.
    Tween tweenA(float end, float duration) {
        return Tween::to(
                   &owner, [this] { return a; }, [this](float v) { a = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    Tween tweenB(float end, float duration, Object* target = nullptr) {
        return Tween::to(
                   target ? target : &owner, [this] { return b; }, [this](float v) { b = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    std::function<void()> mark(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(Time::timeAsDouble())); };
    }
};

TEST(Sequence, PartsPlayAtTheirPlaceOnTheTimeline) {
    Fixture f;
    Sequence s = Sequence::create();
    s.append(f.tweenA(1, 0.5f))                     // a: 0 … 0.5
        .join(f.tweenB(1, 0.25f).setDelay(0.125f))  // b: 0.125 … 0.375
        .appendInterval(0.25f)                      // nothing until 0.75
        .appendCallback(f.mark("cb"))               // at 0.75
        .append(f.tweenA(3, 0.25f))                 // a: 1 … 3 over 0.75 … 1
        .insertCallback(0.125f, f.mark("early"));
    s.onComplete(f.mark("done"));
    // 0.5 + 0.25 + 0.25: the joined tween ends at 0.375, inside the first part, and adds nothing.
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    f.runner.runFor(0.25f);
    EXPECT_FLOAT_EQ(f.a, 0.5f);
    EXPECT_FLOAT_EQ(f.b, 0.5f);
    f.runner.runFor(0.5f);
    EXPECT_FLOAT_EQ(f.a, 1);
    EXPECT_FLOAT_EQ(f.b, 1);
    f.runner.runFor(0.125f);
    EXPECT_FLOAT_EQ(f.a, 2);  // the second tween of a starts from where the first left it
    f.runner.runFor(1);
    EXPECT_FLOAT_EQ(f.a, 3);
    const std::vector<std::string> expect = {"early@0.125000", "cb@0.750000", "done@1.000000"};
    EXPECT_EQ(f.events, expect);
    EXPECT_FALSE(s.isActive());
}

TEST(Sequence, AFrameAcrossSeveralPartsLeavesEachAtItsEndInOrder) {
    // Set to 0, grow to 1, then to 4, then set to 0: one long frame must end exactly as slow frames do.
    for (float frame : {kFrame, 0.3125f, 4.0f}) {
        SCOPED_TRACE(frame);
        Fixture f;
        // Raises the clock's limit on a single frame, so that the 4 s frame is not cut short.
        Time::setMaximumDeltaTime(10);
        f.a = 7;
        std::vector<float> seenAtCallback;
        Sequence s = Sequence::create();
        s.appendCallback([&] { f.a = 0; })
            .append(f.tweenA(1, 0.25f))
            .append(f.tweenA(4, 0.25f))
            .appendCallback([&] {
                // Exactly one 4 in the list means this ran once, after the second tween had
                // written its end. The reset to 0 lasts only if no tween writes a afterwards.
                seenAtCallback.push_back(f.a);
                f.a = 0;
            });
        f.runner.setFrameDt(frame);
        f.runner.runFor(4);
        EXPECT_EQ(seenAtCallback, std::vector<float>{4});
        EXPECT_FLOAT_EQ(f.a, 0);
    }
}

TEST(Sequence, NestedDelaysCountAndLegsChain) {
    // Two legs, each after its own delay: 0.25 + 0.5 and 0.125 + 0.5.
    Fixture f;
    Sequence s = Sequence::create();
    // Leg 1 moves from 0.25 to 0.75, leg 2 from 0.875 to 1.375.
    s.append(f.tweenA(2, 0.5f).setDelay(0.25f))
        .append(f.tweenA(6, 0.5f).setDelay(0.125f).setEase(Ease::InQuad));
    s.onComplete(f.mark("done"));
    f.runner.runFor(0.25f);
    EXPECT_FLOAT_EQ(f.a, 0);
    f.runner.runFor(0.625f);  // 0.875: leg 2 waits
    EXPECT_FLOAT_EQ(f.a, 2);
    f.runner.runFor(0.25f);  // 1.125: half of leg 2, eased in
    // Leg 2 goes from 2 to 6, and in-quad at half time gives 0.25: 2 + 4 * 0.25 = 3.
    EXPECT_FLOAT_EQ(f.a, 3);
    f.runner.runFor(1);
    EXPECT_EQ(f.events, std::vector<std::string>{"done@1.375000"});
}

TEST(Sequence, LoopsRestartThePartsOrPlayThemBack) {
    struct Case {
        const char* name;
        LoopType type;
        float at;
        float expectA;
        int callbacks;
    };
    // a: 0 → 1 over 0.5 s, then a callback at 0.5 and 0.25 s of nothing.
    const Case cases[] = {
        {"restart, second loop", LoopType::Restart, 1.0f, 0.5f, 1},
        {"restart, after three loops", LoopType::Restart, 2.5f, 1.0f, 3},
        {"yoyo, on the way back", LoopType::Yoyo, 1.25f, 0.5f, 2},
        {"yoyo of two ends at the start", LoopType::Yoyo, 2.5f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int calls = 0, steps = 0;
        Sequence s = Sequence::create();
        // One loop lasts 0.75 s. At 1.25 s the yoyo is 0.5 s into its way back, so the timeline
        // stands at 0.25 and a at 0.5; the callback's place at 0.5 has been passed in both
        // directions, hence two calls.
        s.append(f.tweenA(1, 0.5f)).appendCallback([&] { ++calls; }).appendInterval(0.25f);
        s.setLoops(c.type == LoopType::Yoyo ? 2 : 3, c.type).onStepComplete([&] { ++steps; });
        f.runner.runFor(c.at);
        EXPECT_NEAR(f.a, c.expectA, 1e-6);
        EXPECT_EQ(calls, c.callbacks);
    }
}

TEST(Sequence, SequencesNestAndEaseTheirWholeTimeline) {
    Fixture f;
    Sequence inner = Sequence::create();
    inner.append(f.tweenA(1, 0.25f)).appendCallback(f.mark("inner"));
    Sequence outer = Sequence::create();
    outer.appendInterval(0.25f).append(inner).insert(0, f.tweenB(1, 1));
    outer.setEase(Ease::InQuad).onComplete(f.mark("outer"));
    f.runner.runFor(0.5f);  // in-quad: at half time the 1 s timeline is at 0.25
    EXPECT_FLOAT_EQ(f.b, 0.25f);
    EXPECT_FLOAT_EQ(f.a, 0);
    f.runner.runFor(0.25f);  // timeline at 0.5625: the inner sequence is done
    EXPECT_FLOAT_EQ(f.a, 1);
    f.runner.runFor(1);
    // The inner callback sits at 0.5 on the outer timeline. In-quad puts the frame at 0.6875 s at
    // about 0.473 and the one at 0.75 s at 0.5625, so the latter is the first to pass it.
    const std::vector<std::string> expect = {"inner@0.750000", "outer@1.000000"};
    EXPECT_EQ(f.events, expect);
}

TEST(Sequence, AnEmptyOneCallsItsCallbackAtTheNextUpdate) {
    Fixture f;
    int calls = 0;
    // The handle is dropped at once, which does not stop the sequence. With no length to play, it
    // still waits for a step before it calls back.
    Sequence::create().appendCallback([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    f.runner.step();
    EXPECT_EQ(calls, 1);
    f.runner.runFor(1);
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, KillStopsEveryPartWhereItIs) {
    Fixture f;
    Sequence s = Sequence::create();
    Tween part = f.tweenA(1, 1);
    // The callback's place is at 1 s, so it would fail the test if the timeline ran on after the
    // kill at 0.5 s.
    s.append(part).join(f.tweenB(2, 1)).appendCallback([] { FAIL(); });
    f.runner.runFor(0.5f);
    s.kill();
    EXPECT_FALSE(part.isActive());
    f.runner.runFor(2);
    EXPECT_FLOAT_EQ(f.a, 0.5f);
    EXPECT_FLOAT_EQ(f.b, 1);
}

TEST(Sequence, APartWhoseTargetIsDestroyedStopsAndTheRestGoesOn) {
    Fixture f;
    GameObject& coin = f.runner.scene().createObject("coin");
    bool finished = false;
    Sequence s = Sequence::create();
    // The coin is the target of b's tween alone; a's tween and the callback do not depend on it.
    s.append(f.tweenB(1, 1, &coin)).join(f.tweenA(1, 1)).appendCallback([&] { finished = true; });
    f.runner.runFor(0.25f);
    f.runner.scene().destroy(coin);
    f.runner.runFor(2);
    EXPECT_FLOAT_EQ(f.b, 0.3125f);  // the coin lasts to the end of the next frame
    EXPECT_FLOAT_EQ(f.a, 1);
    EXPECT_TRUE(finished);
}

TEST(Sequence, RealClockSequenceRunsAtTimeScaleZeroAndRewindsWithItsDelay) {
    Fixture f;
    Time::setTimeScale(0);
    Sequence s = Sequence::create();
    s.append(f.tweenA(1, 0.5f)).append(f.tweenB(1, 0.5f));
    s.setDelay(0.25f).setIgnoreTimeScale().setAutoKill(false);
    f.runner.runFor(1);
    // 1 s less the delay of 0.25 leaves the timeline at 0.75: a has finished and b is halfway.
    EXPECT_FLOAT_EQ(f.a, 1);
    EXPECT_FLOAT_EQ(f.b, 0.5f);
    s.rewind();
    EXPECT_FLOAT_EQ(f.a, 0);
    EXPECT_FLOAT_EQ(f.b, 0);
    // Rewinding leaves the sequence paused at its start, so it needs play() to move again.
    s.play();
    f.runner.runFor(0.5f);  // the delay again, then a quarter of a second
    EXPECT_FLOAT_EQ(f.a, 0.5f);
    EXPECT_FLOAT_EQ(f.b, 0);
}

TEST(Sequence, PartsThatCannotBeAddedAreLoggedAndLeftOut) {
    Fixture f;
    LogCapture logs;
    Sequence s = Sequence::create();
    Tween dead = f.tweenB(5, 1);
    dead.kill();
    Tween nested = f.tweenA(1, 0.5f);
    Sequence other = Sequence::create();
    other.append(nested);
    // Three of the four are refused: a killed tween, one that belongs to another sequence, and the
    // sequence itself. The last one alone gives the length of 0.5.
    s.append(dead).append(nested).append(s).append(f.tweenA(1, 0.5f));
    EXPECT_FLOAT_EQ(s.duration(), 0.5f);
    f.runner.step();
    Tween late = f.tweenB(9, 0.5f);
    s.append(late);  // started: too late, the tween plays on its own
    EXPECT_FLOAT_EQ(s.duration(), 0.5f);
    late.kill();
    nested.kill();  // a nested part belongs to its sequence
    EXPECT_TRUE(other.isActive());
    f.runner.runFor(1);
    // Neither tween of b ever wrote: one was killed before it was appended, the other before its
    // first frame.
    EXPECT_FLOAT_EQ(f.b, 0);
    EXPECT_TRUE(logs.contains("is gone"));
    EXPECT_TRUE(logs.contains("already in a sequence"));
    EXPECT_TRUE(logs.contains("cannot contain itself"));
    EXPECT_TRUE(logs.contains("has started"));
}

}  // namespace
}  // namespace te
