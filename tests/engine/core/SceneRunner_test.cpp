/*
 * Checks the runner's own tools: scripted drags and key presses, and running until a condition
 * holds. A probe component copies the input state in its Update, so the tests see what game code
 * would see in each frame.
 */
#include "engine/core/SceneRunner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputState.h"

namespace {
// Samples the input statics every frame, as game code reads them.
struct Probe : te::Component {
    struct Frame {
        bool down, held, up;
        te::Vector3 pos;
        int touches;
    };
    std::vector<Frame> frames;
    void Update() override {
        frames.push_back({te::Input::mouseButtonDown(0), te::Input::mouseButton(0),
                          te::Input::mouseButtonUp(0), te::Input::mousePosition(), te::Input::touchCount()});
    }
};
}  // namespace

TEST(SceneRunner, ScriptedDragReachesTheInputStateFrameByFrame) {
    te::SceneRunner r(0.1f);
    auto& p = r.scene().createObject("probe").addComponent<Probe>();
    r.drag({100, 100}, {300, 100}, 0.4f);
    // drag() has already run its own frames. This one comes after the release, and the last checks
    // read it.
    r.step();
    ASSERT_GE(p.frames.size(), 5u);
    EXPECT_TRUE(p.frames.front().down);
    EXPECT_FLOAT_EQ(p.frames.front().pos.x, 100);
    EXPECT_EQ(p.frames.front().touches, 1);
    int ups = 0;
    float lastX = 0;
    for (auto& f : p.frames) {
        // A bool adds 0 or 1, so the sum counts the frames that saw a release.
        ups += f.up;
        EXPECT_GE(f.pos.x, lastX) << "moves go one way";
        lastX = f.pos.x;
    }
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(lastX, 300);
    EXPECT_FALSE(p.frames.back().held);
    EXPECT_EQ(p.frames.back().touches, 0);
}

TEST(SceneRunner, RunUntilStopsAtTheConditionOrTheTimeout) {
    te::SceneRunner r(0.1f);
    EXPECT_TRUE(r.runUntil([] { return te::Time::time() >= 0.5f; }, 2.0f));
    EXPECT_NEAR(te::Time::time(), 0.5f, 1e-5);
    EXPECT_FALSE(r.runUntil([] { return false; }, 1.0f));
    // The first run took 0.5 s and the second its full 1.0 s timeout. The tolerance leaves room
    // for one extra frame of 0.1 s.
    EXPECT_NEAR(te::Time::realtimeSinceStartup(), 1.5f, 0.11f);
}

TEST(SceneRunner, KeyPressIsSeenForOneFrame) {
    struct Keys : te::Component {
        int backs = 0;
        void Update() override { backs += te::Input::keyDown(te::Key::Escape); }
    };
    te::SceneRunner r;
    auto& k = r.scene().createObject("k").addComponent<Keys>();
    r.keyPress(te::Key::Escape);
    // Three frames run, so a press that lasted longer than one would be counted again.
    r.step(3);
    EXPECT_EQ(k.backs, 1);
}
