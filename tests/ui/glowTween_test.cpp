/*
 * Steps two small animations in 0.01 s frames: a streak that sweeps across a button again and
 * again, and a tween that follows a toggle. As the pause before a sweep is random, the first test
 * checks bounds and not exact times. The instant start has no pause, so its position can be
 * checked at a set moment.
 */
#include "ui/glowTween.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/ToggleAnimation.h"

using namespace tessera;

namespace {
struct Glow {
    te::SceneRunner runner{0.01f};
    glowTween* glow = nullptr;
    te::RectTransform* streak = nullptr;
    te::GameObject* go = nullptr;
    // Fills in all settings while the button is inactive, then activates it and runs one frame, so
    // the tests begin with the animation already started.
    explicit Glow(bool instant) {
        te::Scene& s = runner.scene();
        go = &s.createObject("button");
        go->setActive(false);
        streak = &s.createObject("streak", &go->transform()).addComponent<te::RectTransform>();
        glow = &go->addComponent<glowTween>();
        glow->childGlow = streak;
        glow->offset = 100;
        glow->speed = 0.5f;
        glow->minDelay = 1;
        glow->maxDelay = 2;
        glow->isInstant = instant;
        go->setActive(true);
        runner.step();
    }
    float x() const { return streak->anchoredPosition().x; }
};
}  // namespace

TEST(glowTween, SweepsFromMinusToPlusOffsetAfterARandomPause) {
    Glow g(false);
    EXPECT_TRUE(g.glow->canAnimate);
    EXPECT_FLOAT_EQ(g.x(), -100);
    g.runner.runFor(0.95f);
    EXPECT_FLOAT_EQ(g.x(), -100) << "waits at least minDelay";
    // Within maxDelay + speed one sweep has reached the far end and the next one waits at the start.
    float furthest = -100;
    bool back = false;
    // 160 frames make 1.6 s, about 2.56 s since activation. That is just over the longest case, a
    // 2 s pause and a 0.5 s sweep, so any random pause in range passes.
    for (int i = 0; i < 160; ++i) {
        g.runner.step();
        furthest = std::max(furthest, g.x());
        // The start position counts only after the far end has been reached, otherwise the first
        // pause would already satisfy it.
        back = back || (furthest > 99 && g.x() == -100);
    }
    EXPECT_NEAR(furthest, 100, 0.01f);
    EXPECT_TRUE(back) << "the next sweep starts at -offset";
}

TEST(glowTween, InstantStartsAtOnceAndDeactivationStops) {
    Glow g(true);
    g.runner.runFor(0.25f);
    // A sweep covers 200 units in 0.5 s, on average 4 per frame, so 12 allows for about three
    // frames of difference.
    EXPECT_NEAR(g.x(), 0, 12) << "halfway through a 0.5 s sweep";
    EXPECT_FALSE(g.glow->isInstant) << "cleared after the first sweep";
    g.go->setActive(false);
    EXPECT_FALSE(g.glow->canAnimate);
    const float at = g.x();
    g.runner.runFor(1.0f);
    EXPECT_EQ(g.x(), at) << "no sweep while hidden";

    g.go->setActive(true);
    g.runner.step();
    // isInstant was cleared by the first sweep, so showing the button again brings back the random
    // pause. This call skips it.
    g.glow->StartInstant();
    g.runner.runFor(0.25f);
    EXPECT_NEAR(g.x(), 0, 12);
}

TEST(ToggleAnimation, PlaysForwardsOnAndBackwardsOff) {
    te::SceneRunner r(0.01f);
    auto& go = r.scene().createObject("toggle");
    go.setActive(false);
    auto& t = go.addComponent<te::Toggle>();
    auto& anim = go.addComponent<ToggleAnimation>();
    float v = 0;
    // Auto kill is off because the tween must survive its end to be played backwards later. It is
    // paused below so that only the toggle sets it going.
    anim.targetDT = te::Tween::to([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.2f).setAutoKill(false);
    anim.targetDT.pause();
    anim.toggle = &t;
    go.setActive(true);
    // Sets the starting value silently, so that the next line is a real change and raises the
    // event once.
    t.setIsOnWithoutNotify(false);
    t.setIsOn(true);
    r.runFor(0.3f);
    EXPECT_FLOAT_EQ(v, 1);
    t.setIsOn(false);
    r.runFor(0.3f);
    EXPECT_FLOAT_EQ(v, 0);
    // The toggle itself is still off here: the handler obeys its argument and does not read the
    // toggle.
    anim.OnTargetToggleValueChanged(true);  // the consent dialog's call, without a value change
    r.runFor(0.3f);
    EXPECT_FLOAT_EQ(v, 1);
}
