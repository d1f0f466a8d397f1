/*
 * Checks callbacks that a component schedules under a name, once or repeating, and that a disabled
 * component gets no updates. Time moves in whole frames, so a callback runs on the first frame
 * whose game time has reached its delay.
 */
#include "engine/core/Component.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"

namespace {
struct Caller : te::Component {
    std::vector<float> calls;
    void Update() override {}
};
}  // namespace

TEST(Component, InvokeRunsOnceAfterItsDelayOnTheGameClock) {
    te::SceneRunner r(0.1f);
    auto& c = r.scene().createObject("c").addComponent<Caller>();
    c.invoke("Ping", 0.25f, [&] { c.calls.push_back(te::Time::time()); });
    EXPECT_TRUE(c.isInvoking("Ping"));
    // Two frames reach 0.2 s, short of the 0.25 s delay. The third reaches 0.3 s, which is the
    // time the callback records.
    r.step(2);
    EXPECT_TRUE(c.calls.empty());
    r.step(1);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_NEAR(c.calls[0], 0.3f, 1e-5);
    r.step(5);
    EXPECT_EQ(c.calls.size(), 1u);
    EXPECT_FALSE(c.isInvoking("Ping"));
}

TEST(Component, InvokeRepeatingUntilCancelledByName) {
    te::SceneRunner r(0.1f);
    auto& c = r.scene().createObject("c").addComponent<Caller>();
    int a = 0, b = 0;
    c.invokeRepeating("A", 0.1f, 0.2f, [&] { ++a; });
    c.invoke("B", 0.5f, [&] { ++b; });
    r.runFor(0.95f);  // A at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(a, 5);
    c.cancelInvoke("A");
    // A would have been due again at 1.1 s, inside this run, so an unchanged count shows that the
    // cancel worked.
    r.runFor(1.0f);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 1);
}

TEST(Component, InvokeSurvivesDeactivationButNotDestruction) {
    te::SceneRunner r(0.1f);
    auto& go = r.scene().createObject("c");
    auto& c = go.addComponent<Caller>();
    int n = 0;
    c.invoke("X", 0.2f, [&] { ++n; });
    go.setActive(false);
    r.runFor(0.3f);
    EXPECT_EQ(n, 1);

    go.setActive(true);
    c.invoke("X", 0.2f, [&] { ++n; });
    r.scene().destroy(go);
    // The call was due after 0.2 s, so 0.5 s is long enough to show that destroying the object
    // dropped it.
    r.runFor(0.5f);
    EXPECT_EQ(n, 1);
}

TEST(Component, DisabledComponentGetsNoUpdate) {
    struct Counter : te::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    te::SceneRunner r;
    auto& c = r.scene().createObject("c").addComponent<Counter>();
    r.step(2);
    c.setEnabled(false);
    r.step(2);
    EXPECT_EQ(c.updates, 2);
    EXPECT_FALSE(c.isActiveAndEnabled());
}
