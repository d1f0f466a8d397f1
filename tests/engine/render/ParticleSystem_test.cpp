/*
 * Runs the firework and shine presets in a scene stepped at 60 frames a second, without a GL
 * context. Each test plays an effect, checks how many particles live, then waits out the longest
 * lifetime and expects none to be left.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/render/RenderSystem.h"

using namespace te;

TEST(ParticleSystem, FireworkBurstsAndDiesOut) {
    SceneRunner runner(1.0f / 60);
    auto& go = runner.scene().createObject("fireworks");
    go.transform().setPosition({0, 5, 0});
    auto& ps = go.addComponent<ParticleSystem>();
    ps.settings = ParticleSystem::firework();
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    // Checked before any step, so play() itself has to release the whole burst.
    EXPECT_EQ(int(ps.particles().size()), ps.settings.burstCount);
    runner.runFor(0.5f);
    // They spread out from the origin and fall.
    float spread = 0;
    for (const auto& p : ps.particles())
        spread = std::max(spread, glm::length(p.position - Vector3(0, 5, 0)));
    EXPECT_GT(spread, 1.0f);
    // Builds the batches without drawing them. The particles are the only things to draw in this
    // scene, so the instance count must equal their number.
    runner.scene().system<RenderSystem>().prepareFrame();
    EXPECT_EQ(runner.scene().system<RenderSystem>().stats().instances, int(ps.particles().size()));
    // Lifetimes reach at most 1.25 times the setting, and the extra 0.1 s adds six steps of
    // margin.
    runner.runFor(ps.settings.lifetime * 1.25f + 0.1f);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isAlive());
}

TEST(ParticleSystem, ShineEmitsSteadilyUntilStoppedAndLeavesTheSharedRandomAlone) {
    SceneRunner runner(1.0f / 60);
    // Saved before the effect exists and compared at the end, so a single draw from the scene's
    // generator during the effect's whole life would show.
    auto state = runner.scene().random().state();
    auto& ps = runner.scene().createObject("shine").addComponent<ParticleSystem>();
    ps.settings = ParticleSystem::shine();
    ps.play();
    runner.runFor(3.0f);
    EXPECT_TRUE(ps.isPlaying()) << "a looping effect keeps going";
    // About rate x lifetime particles live at once (lifetimes vary by +-25 %).
    float expected = ps.settings.emissionRate * ps.settings.lifetime;
    EXPECT_NEAR(float(ps.particles().size()), expected, expected * 0.4f);
    ps.stop();
    runner.runFor(ps.settings.lifetime * 1.25f + 0.1f);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_EQ(runner.scene().random().state(), state);
}
