/*
 * Presses Velo_Button through ManualInvoke and checks its lock against repeated clicks and the
 * delay of single actions.
 */
#include "ui/Velo_Button.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"

using namespace tessera;

TEST(Velo_Button, ClicksCloserThanTheLockRunOnceWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        te::SceneRunner r(0.05f);
        // The lock must ignore this scale. With scaled time, a scale of 2 would end it after 0.25
        // s and let the press at 0.3 s through, while 0.25 would still hold it at 0.55 s.
        te::Time::setTimeScale(scale);
        auto& go = r.scene().createObject("b");
        auto& button = go.addComponent<te::Button>();
        auto& vb = go.addComponent<Velo_Button>();
        vb.waitTime = 0.5f;
        vb.clickEvents.resize(1);
        int clicks = 0;
        vb.clickEvents[0].OnClick += [&] { ++clicks; };
        r.runFor(1.0f);  // clear of the starting lastClickTime of 0
        vb.ManualInvoke();
        EXPECT_FALSE(button.interactable());
        r.runFor(0.3f);
        vb.ManualInvoke();
        EXPECT_EQ(clicks, 1);
        r.runFor(0.25f);
        EXPECT_TRUE(button.interactable()) << "unlocked after 0.5 s of real time";
        vb.ManualInvoke();
        EXPECT_EQ(clicks, 2);
    }
}

TEST(Velo_Button, DelayedActionsAndNoButton) {
    te::SceneRunner r(0.1f);
    auto& go = r.scene().createObject("b");
    auto& vb = go.addComponent<Velo_Button>();
    // With no te::Button on the object the reference stays empty, and the actions must run all the
    // same.
    EXPECT_FALSE(vb.button);
    vb.clickEvents.resize(2);
    std::vector<int> order;
    // Only entry 0 waits. Entry 1 has no delay and runs inside ManualInvoke, so it comes first
    // despite its place in the list.
    vb.clickEvents[0].actionDealy = 0.3f;
    vb.clickEvents[0].OnClick += [&] { order.push_back(0); };
    vb.clickEvents[1].OnClick += [&] { order.push_back(1); };
    vb.ManualInvoke();
    EXPECT_EQ(order, (std::vector<int>{1}));
    r.runFor(0.35f);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
}
