/*
 * Checks components that react when their object is shown or hidden. Objects are built inactive,
 * configured and then activated, because activation is what starts the behaviour under test.
 * Events are counted through lambdas, and the runner moves time in 0.1 s frames, so each check
 * sits clearly before or after the moment when something is due.
 */
#include "ui/Velo_Events.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "ui/Velo_Initial.h"
#include "ui/Velo_OnEnable.h"

using namespace tessera;

namespace {

// A window under test with its event counters. The pointers belong to the scene, so a Window must
// not be used after its runner is gone.
struct Window {
    te::GameObject* go;
    Velo_Events* ev;
    int shows = 0, closes = 0, direct = 0;
};

Window makeWindow(te::Scene& s, te::Transform* parent = nullptr, float bypass = 0, bool autoDisable = false) {
    auto& go = s.createObject("window", parent);
    // Inactive until the caller shows it, so that the quiet period and the auto hide flag are set
    // before the first activation.
    go.setActive(false);
    Window w{&go, &go.addComponent<Velo_Events>()};
    w.ev->BYPASSTIME = bypass;
    w.ev->isAutoDisable = autoDisable;
    return w;
}

// The handlers keep a reference to w. Call this on the variable that lives for the whole test, not
// on a Window that is still to be returned or copied, or the counts go to the wrong object.
void count(Window& w) {
    w.ev->c_OnEnable += [&w] { ++w.shows; };
    w.ev->c_OnDisable += [&w] { ++w.closes; };
    w.ev->c_OnDirectDisable += [&w] { ++w.direct; };
}

}  // namespace

TEST(Velo_Events, FirstShowRaisesAtEndOfFrameLaterShowsAtOnce) {
    te::SceneRunner r(0.1f);
    auto w = makeWindow(r.scene());
    count(w);
    w.go->setActive(true);
    EXPECT_EQ(w.shows, 0) << "deferred to the end of the frame";
    EXPECT_TRUE(w.ev->isInit);
    r.step();
    EXPECT_EQ(w.shows, 1);
    // Hidden and shown again with no frame in between: after the first time, a show must not wait
    // for the end of the frame.
    w.go->setActive(false);
    w.go->setActive(true);
    EXPECT_EQ(w.shows, 2);
    EXPECT_EQ(w.direct, 1);
}

TEST(Velo_Events, ShowInsideTheQuietPeriodDoesNothing) {
    te::SceneRunner r(0.1f);
    auto& other = r.scene().createObject("other");
    auto w = makeWindow(r.scene(), nullptr, 1.0f);
    // Objects in this list are switched off when the window is shown. This one staying active
    // shows that the quiet period holds back the list as well as the event.
    w.ev->Enable_De_Activated_Obj.push_back(&other);
    int bypass = 0;
    w.ev->c_OnByPassComplete += [&] { ++bypass; };
    count(w);
    w.go->setActive(true);
    r.step();
    EXPECT_EQ(w.shows, 0);
    // The ignored show does not count as the first one. The next show is therefore still deferred,
    // which is why c_OnEnable needs a step below although the list is applied at once.
    EXPECT_FALSE(w.ev->isInit);
    EXPECT_TRUE(other.activeSelf());
    r.runFor(1.2f);
    EXPECT_EQ(bypass, 1);
    w.go->setActive(false);
    w.go->setActive(true);
    EXPECT_FALSE(other.activeSelf());
    r.step();
    EXPECT_EQ(w.shows, 1);
}

TEST(Velo_Events, CustomDisableWaitsThenAppliesArraysAndHides) {
    te::SceneRunner r(0.1f);
    auto& on = r.scene().createObject("on");
    on.setActive(false);
    auto w = makeWindow(r.scene());
    w.ev->Disable_Activated_Obj.push_back(&on);
    count(w);
    w.go->setActive(true);
    r.step();
    w.ev->CustomDisable();
    // The closing event comes at once, so that an animation can start, but the object stays active
    // until the wait is over, somewhere between 0.55 s and 0.75 s.
    EXPECT_EQ(w.closes, 1);
    EXPECT_TRUE(w.ev->isClosing());
    r.runFor(0.55f);
    EXPECT_TRUE(w.go->activeSelf()) << "still playing its closing animation";
    r.runFor(0.2f);
    EXPECT_FALSE(w.go->activeSelf());
    EXPECT_TRUE(on.activeSelf());
    // The hide at the end of the closing wait raises the direct event too, so c_OnDirectDisable
    // handlers run for both ways of hiding.
    EXPECT_EQ(w.direct, 1);
}

TEST(Velo_Events, CustomDisableUnderAnInactiveParentHidesAtOnce) {
    te::SceneRunner r(0.1f);
    auto& parent = r.scene().createObject("parent");
    auto w = makeWindow(r.scene(), &parent.transform());
    count(w);
    w.go->setActive(true);
    r.step();
    parent.setActive(false);
    // Under an inactive parent there is no closing wait: the window's own flag goes off within the
    // call, and the closing event is not raised.
    w.ev->CustomDisable();
    EXPECT_FALSE(w.go->activeSelf());
    EXPECT_EQ(w.closes, 0);
}

TEST(Velo_Events, AutoHideIsCancelledWhenOtherCodeHidesFirst) {
    te::SceneRunner r(0.1f);
    auto w = makeWindow(r.scene(), nullptr, 0, true);
    count(w);
    w.go->setActive(true);
    r.runFor(0.5f);
    w.go->setActive(false);  // hidden by someone else before 1.2 s
    r.runFor(0.5f);
    w.go->setActive(true);  // shown again early: only its own, new auto hide may run
    r.runFor(0.9f);         // 1.9 s after the first show: the first timer would have fired at 1.2 s
    EXPECT_EQ(w.closes, 0);
    EXPECT_TRUE(w.go->activeSelf());
    // The second show came at 1.0 s, so its auto hide is due at 2.2 s and this check is at 2.3 s.
    // The last run leaves room for the closing wait.
    r.runFor(0.4f);  // 1.3 s after the second show
    EXPECT_EQ(w.closes, 1);
    r.runFor(0.8f);
    EXPECT_FALSE(w.go->activeSelf());
}

TEST(Velo_Initial, GivesOneFrameInTheOppositeStateThenTheFinalPose) {
    te::SceneRunner r(0.1f);
    auto& hidden = r.scene().createObject("hidden");
    hidden.setActive(false);
    auto& shown = r.scene().createObject("shown");
    auto& init = r.scene().createObject("init");
    init.setActive(false);
    auto& vi = init.addComponent<Velo_Initial>();
    // An entry gives the object, two positions and two scales. The first position holds during the
    // opening frame, the second position and scale afterwards, so x goes from 1 to 2 and the scale
    // ends at 3.
    vi.DISABLED.push_back({&hidden, {1, 0, 0}, {2, 0, 0}, {1, 1, 1}, {3, 3, 3}});
    vi.ENABLED.push_back({&shown, {0, 1, 0}, {0, 2, 0}, {1, 1, 1}, {1, 1, 1}});
    int done = 0;
    vi.c_OnComplete += [&] { ++done; };
    init.setActive(true);  // Awake runs the pass
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_FLOAT_EQ(hidden.transform().localPosition().x, 1);
    r.step();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FLOAT_EQ(hidden.transform().localPosition().x, 2);
    EXPECT_FLOAT_EQ(hidden.transform().localScale().y, 3);
    EXPECT_FLOAT_EQ(shown.transform().localPosition().y, 2);
    EXPECT_EQ(done, 1);
}

TEST(Velo_OnEnable, RaisesAtOnceOrAfterItsDelay) {
    te::SceneRunner r(0.1f);
    auto& go = r.scene().createObject("o");
    go.setActive(false);
    auto& v = go.addComponent<Velo_OnEnable>();
    int n = 0;
    v.c_OnEnable += [&] { ++n; };
    go.setActive(true);
    EXPECT_EQ(n, 1);
    go.setActive(false);
    // Changed between two shows to prove that the delay is read anew on each activation: nothing
    // more at 0.25 s, the second event by 0.35 s.
    v.actionDealy = 0.3f;
    go.setActive(true);
    r.runFor(0.25f);
    EXPECT_EQ(n, 1);
    r.runFor(0.1f);
    EXPECT_EQ(n, 2);
}
