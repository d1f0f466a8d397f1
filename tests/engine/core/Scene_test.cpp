/*
 * Drives a scene frame by frame and checks which lifecycle hooks run, in what order and in which
 * frame. A Recorder component appends one string per hook to a log owned by the test, which
 * compares it after adding components, toggling activity, stepping or destroying. SceneRunner
 * supplies the scene and the frame length, while te::Time holds the clocks as static state that
 * tests set and read directly. Clearing the log before a step leaves only what the following
 * frames report.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"

namespace {

// Records every hook it receives into a shared log, prefixed with its name.
struct Recorder : te::Component {
    // Not owned. Each test declares its vector before the runner, as locals are destroyed in
    // reverse order and this pointer is still used during teardown.
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>& l, std::string n) : log(&l), id(std::move(n)) {}
    void put(const char* what) { log->push_back(id + ":" + what); }
    void Awake() override { put("Awake"); }
    void OnEnable() override { put("OnEnable"); }
    void Start() override { put("Start"); }
    void Update() override { put("Update"); }
    void FixedUpdate() override { put("FixedUpdate"); }
    void LateUpdate() override { put("LateUpdate"); }
    void OnDisable() override { put("OnDisable"); }
    void OnDestroy() override { put("OnDestroy"); }
    void OnApplicationPause(bool p) override { put(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { put("Quit"); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Scene, FirstFrameRunsHooksInEngineOrder) {
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r(0.02f);
    te::Time::setFixedDeltaTime(0.02f);
    auto& go = r.scene().createObject("a");
    go.addComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    // Frame and fixed step are both 0.02 s, so this frame holds exactly one FixedUpdate. Awake and
    // OnEnable are not repeated: they already ran inside addComponent, as the object was active.
    r.step();
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Scene, FixedStepsComeFromTheAccumulator) {
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r(0.05f);
    te::Time::setFixedDeltaTime(0.02f);
    r.scene().createObject("a").addComponent<Recorder>(log, "a");
    int fixed = 0;
    for (int i = 0; i < 4; ++i) {
        log.clear();
        r.step();
        for (auto& l : log) fixed += l == "a:FixedUpdate";
    }
    // 0.2 s of frames at 0.02 s steps: ten fixed steps, none lost to rounding.
    EXPECT_EQ(fixed, 10);

    // At time scale 0.5 the game clock gets half the frame time, so half the steps.
    te::Time::setTimeScale(0.5f);
    // Eight frames of 0.05 s are 0.4 s of real time but 0.2 s of game time, again ten steps of
    // 0.02 s. With the 0.2 s from the first loop, the real clock ends at 0.6 s and the game clock
    // at 0.4 s.
    fixed = 0;
    for (int i = 0; i < 8; ++i) {
        log.clear();
        r.step();
        for (auto& l : log) fixed += l == "a:FixedUpdate";
    }
    EXPECT_EQ(fixed, 10);
    EXPECT_NEAR(te::Time::realtimeSinceStartup(), 0.6f, 1e-5);
    EXPECT_NEAR(te::Time::time(), 0.4f, 1e-5);
}

TEST(Scene, TheSmoothedFrameTimeFollowsTheFramesButDampsASpike) {
    te::SceneRunner r(0.02f);
    r.step();
    EXPECT_FLOAT_EQ(te::Time::smoothDeltaTime(), 0.02f) << "the first frame is its own mean";
    // Frames alternating between 10 and 30 ms average out near 20 ms.
    for (int i = 0; i < 40; ++i) {
        r.setFrameDt(i % 2 ? 0.03f : 0.01f);
        r.step();
        EXPECT_FLOAT_EQ(te::Time::deltaTime(), r.frameDt());
    }
    EXPECT_NEAR(te::Time::smoothDeltaTime(), 0.02f, 0.0025f);
    // One 300 ms stall moves it by a fifth of the jump; it follows a lasting change within frames.
    const float before = te::Time::smoothDeltaTime();
    r.setFrameDt(0.3f);
    r.step();
    EXPECT_NEAR(te::Time::smoothDeltaTime(), before + (0.3f - before) * te::Time::kSmoothWeight, 1e-6f);
    r.setFrameDt(0.05f);
    // Each frame closes the same share of the gap that is left, so 40 frames bring the value from
    // the spike to within 0.1 ms of 0.05 s.
    r.step(40);
    EXPECT_NEAR(te::Time::smoothDeltaTime(), 0.05f, 1e-4f);
    // It is game-clock time: half speed halves it.
    te::Time::setTimeScale(0.5f);
    r.step(60);
    EXPECT_NEAR(te::Time::smoothDeltaTime(), 0.025f, 1e-4f);
}

TEST(Scene, AwakeWaitsUntilTheObjectIsFirstActive) {
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r;
    auto& parent = r.scene().createObject("p");
    auto& child = r.scene().createObject("c", &parent.transform());
    // The parent must be off before the component is added: on an active object addComponent would
    // call Awake at once.
    parent.setActive(false);
    child.addComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    r.step();
    EXPECT_TRUE(log.empty()) << "an inactive object gets no Start or Update";

    parent.setActive(true);
    EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnEnable"})) << "Awake runs once only";
    log.clear();
    // Start is still owed, because no frame has run while the child was active.
    r.step();
    EXPECT_EQ(log.front(), "c:Start");
}

TEST(Scene, DestructionTakesEffectAtTheEndOfTheFrame) {
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r;
    auto& go = r.scene().createObject("victim");
    auto& rec = go.addComponent<Recorder>(log, "v");
    te::Ref<te::GameObject> ref(&go);
    te::Ref<Recorder> refC(&rec);
    r.step();
    r.scene().destroy(go);
    EXPECT_TRUE(ref) << "still answers until the end of the frame";
    EXPECT_EQ(r.scene().find("victim"), &go);
    log.clear();
    // destroy() was called between frames, so the frame that ends the object is this one, and it
    // runs in full first. From here on go and rec dangle; only the Ref handles may be asked.
    r.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(refC);
    EXPECT_EQ(r.scene().find("victim"), nullptr);
    // The frame it was destroyed in still updated it; then it was disabled and destroyed.
    std::erase(log, "v:FixedUpdate");
    EXPECT_EQ(log, (Log{"v:Update", "v:LateUpdate", "v:OnDisable", "v:OnDestroy"}));
}

TEST(Scene, DelayedDestroyAndChildrenGoTogether) {
    te::SceneRunner r(0.1f);
    auto& parent = r.scene().createObject("p");
    auto& child = r.scene().createObject("c", &parent.transform());
    te::Ref<te::GameObject> refChild(&child);
    // With 0.1 s frames the clock is at 0.3 s after three steps, short of 0.35, and at 0.4 s after
    // the fourth. The child is not destroyed by name; it goes with its parent.
    r.scene().destroy(parent, 0.35f);
    r.step(3);
    EXPECT_TRUE(refChild);
    r.step(1);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(r.scene().objectCount(), 0u);
}

TEST(Scene, RefToSlotReusedByANewObjectStaysNull) {
    te::SceneRunner r;
    auto& a = r.scene().createObject("a");
    te::Ref<te::GameObject> ref(&a);
    r.scene().destroy(a);
    r.step();
    auto& b = r.scene().createObject("b");
    // Even if b takes over the slot that a had, the old reference must not resolve to it.
    EXPECT_FALSE(ref);
    EXPECT_EQ(te::Ref<te::GameObject>(&b).get(), &b);
}

TEST(Scene, PauseAndQuitReachEveryComponent) {
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r;
    r.scene().createObject("a").addComponent<Recorder>(log, "a");
    auto& off = r.scene().createObject("b");
    off.addComponent<Recorder>(log, "b");
    log.clear();
    r.scene().applicationPause(true);
    r.scene().applicationPause(false);
    r.scene().applicationQuit();
    EXPECT_EQ(log, (Log{"a:Pause", "b:Pause", "a:Resume", "b:Resume", "a:Quit", "b:Quit"}));
}

TEST(Scene, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : te::Component {
        Log* log;
        bool done = false;
        explicit Spawner(Log& l) : log(&l) {}
        void Update() override {
            // Without this flag each Update would add another Recorder.
            if (done) return;
            done = true;
            gameObject().addComponent<Recorder>(*log, "late");
        }
    };
    Log log;  // outlives the scene, whose teardown still reports
    te::SceneRunner r;
    r.scene().createObject("s").addComponent<Spawner>(log);
    r.step();
    // The object is active, so both hooks run inside addComponent, in the middle of Update. The
    // same frame's LateUpdate leaves out the new component, which takes part only after its Start.
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"}));
    log.clear();
    r.step();
    EXPECT_EQ(log.front(), "late:Start");
}

TEST(Scene, NewSceneIsCurrentAndFindsByName) {
    te::SceneRunner r;
    EXPECT_EQ(te::Scene::current(), &r.scene());
    auto& a = r.scene().createObject("a");
    // The inner call runs first, as its result is the parent for the outer one: a holds mid, mid
    // holds deep, and only a is a root.
    r.scene().createObject("deep", &r.scene().createObject("mid", &a.transform()).transform());
    ASSERT_NE(r.scene().find("deep"), nullptr);
    EXPECT_EQ(r.scene().find("deep")->transform().parent()->gameObject().name(), "mid");
    EXPECT_EQ(r.scene().roots().size(), 1u);
    // A hidden branch is found only by findAny.
    r.scene().find("mid")->setActive(false);
    EXPECT_EQ(r.scene().find("deep"), nullptr);
    ASSERT_NE(r.scene().findAny("deep"), nullptr);
    EXPECT_EQ(r.scene().findAny("deep")->transform().parent()->gameObject().name(), "mid");
}

TEST(Scene, DestroyingTwiceOrWithAnAncestorFreesOnce) {
    te::SceneRunner r;
    auto& a = r.scene().createObject("a");
    auto& child = r.scene().createObject("child", &a.transform());
    r.scene().destroy(a);
    r.scene().destroy(a);
    r.scene().destroy(child);
    r.scene().destroy(child, 0.5f);
    r.step();
    EXPECT_EQ(r.scene().objectCount(), 0u);
    // Runs past the 0.5 s delay asked for the child, which is already gone by then: the leftover
    // request must do nothing.
    r.runFor(1.0f);
}
