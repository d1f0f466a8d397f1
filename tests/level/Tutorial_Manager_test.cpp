/*
 * Checks the manager of the tutorial window, the swipe control's multi-touch switch and the
 * looping hand hint. Fixture and Hint build their objects by hand in a scene with 0.01 s frames
 * and keep the host inactive while its fields are set. Fixture then activates the host itself,
 * whereas Hint leaves that to the test. The manager tests watch the window, label, arrows,
 * background and the saved isTutorialDone value. The hint tests time the loop by the ring's scale
 * and sample poses at chosen moments.
 */
#include "level/Tutorial_Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/SwipeControl.h"
#include "level/hold_Gesture_Sequence.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

using Dir = SwipeControl::_SWIPE_DIRECTOIN;

// The window as the screen layer builds it: a dimmed background, the instruction line, four arrows.
struct Fixture {
    te::SceneRunner runner{0.01f};
    te::GameObject* window = nullptr;
    te::Image* bg = nullptr;
    te::Text* label = nullptr;
    te::GameObject* arrows[4] = {};
    Tutorial_Manager* tm = nullptr;

    // A negative stored value leaves the key absent, as on a first run. The saved values are wiped
    // first so that one case cannot leak into the next.
    Fixture(int stored, bool enabled, bool windowActive = false) {
        te::PlayerPrefs::deleteAll();
        if (stored >= 0) te::PlayerPrefs::setInt("isTutorialDone", stored);
        te::Scene& s = runner.scene();
        window = &s.createObject("tutorial");
        window->setActive(windowActive);
        auto& ev = window->addComponent<Velo_Events>();
        ev.disableTime = 0.3f;
        bg = &s.createObject("bg", &window->transform()).addComponent<te::Image>();
        bg->setAlpha(0);
        label = &s.createObject("label", &window->transform()).addComponent<te::Text>();
        label->setText("before");
        // The loop variable is a reference to the pointer, so the assignment fills the arrows
        // array itself.
        for (auto*& a : arrows) {
            a = &s.createObject("arrow", &window->transform());
            a->setActive(false);
        }
        auto& host = s.createObject("tutorial_manager");
        // The manager must not start before its switch and references are set, so its host stays
        // inactive until the end of the constructor.
        host.setActive(false);
        tm = &host.addComponent<Tutorial_Manager>();
        tm->IS_FEATURE_ENABLED = enabled;
        tm->velo_Tutorial = &ev;
        tm->LBL_instruction = label;
        tm->leftSwipe = arrows[0];
        tm->rightSwipe = arrows[1];
        tm->upSwipe = arrows[2];
        tm->downSwipe = arrows[3];
        te::Image* img = bg;
        // The fade runs from 0 to 0.6 in 0.2 s. Without setAutoKill(false) the tween would be gone
        // once it completed, and the manager needs it again after the fade-in.
        tm->dt_Bg_Alpha =
            te::Tween::to(
                bg, [img] { return img->alpha(); }, [img](float a) { img->setAlpha(a); }, 0.6f, 0.2f)
                .from(0.0f)
                .setAutoKill(false);
        // Paused, so the background stays at alpha 0 until the manager plays the fade; the test
        // with the feature off relies on that.
        tm->dt_Bg_Alpha.pause();
        host.setActive(true);
        // One frame lets the manager's start-up run before a test looks at the result.
        runner.step();
    }

    // The order is left, right, up, down, as assigned in the constructor.
    std::vector<bool> shownArrows() const {
        std::vector<bool> v;
        for (auto* a : arrows) v.push_back(a->activeSelf());
        return v;
    }
};

}  // namespace

TEST(Tutorial_Manager, StartUpFollowsTheSavedFlagAndTheFeatureSwitch) {
    struct Case {
        const char* name;
        int stored;  // -1: no key
        bool enabled;
        bool windowActiveBefore;
        bool shown;
        const char* text;
    } cases[] = {
        {"fresh install", -1, true, false, true, "HOLD TO SPEED UP"},
        {"finished before", 1, true, true, false, "before"},
        {"only 1 means done", 2, true, false, true, "HOLD TO SPEED UP"},
        {"feature off, hidden stays hidden", -1, false, false, false, "before"},
        {"feature off, shown stays shown", 1, false, true, true, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.stored, c.enabled, c.windowActiveBefore);
        // The saved flag is read even with the feature off: the last case stores 1 and expects
        // true, although the window is left as it was.
        EXPECT_EQ(f.tm->isTutorialDone, c.stored == 1);
        EXPECT_EQ(f.window->activeSelf(), c.shown);
        EXPECT_EQ(f.label->text(), c.text);
    }
}

TEST(Tutorial_Manager, FinishHidesTheWindowFadesTheBackgroundAndSaves) {
    Fixture f(-1, true);
    f.tm->make_Spin_Text();
    EXPECT_EQ(f.label->text(), "HOLD TO FLIP");
    // 0.3 s outlasts the 0.2 s fade, so the alpha must have arrived at its end value.
    f.runner.runFor(0.3f);
    EXPECT_FLOAT_EQ(f.bg->alpha(), 0.6f) << "background faded in";

    f.tm->hide_spin_text();
    EXPECT_EQ(f.label->text(), "");
    f.tm->finish_Tutorial();
    EXPECT_TRUE(f.tm->isTutorialDone);
    // The value is saved at once, before the closing animation has run, so leaving during the
    // animation does not bring the tutorial back.
    EXPECT_EQ(te::PlayerPrefs::getInt("isTutorialDone", 0), 1);
    EXPECT_TRUE(f.window->activeSelf()) << "closing animation first";
    // 0.35 s covers both the window's disableTime of 0.3 s and the 0.2 s fade.
    f.runner.runFor(0.35f);
    EXPECT_FALSE(f.window->activeSelf());
    EXPECT_FLOAT_EQ(f.bg->alpha(), 0.0f) << "background faded out";
}

TEST(Tutorial_Manager, FeatureOffMakesTheTextAndFinishOperationsInert) {
    Fixture f(-1, false, true);
    f.tm->make_Speed_up_Text();
    f.tm->make_Spin_Text();
    f.tm->hide_spin_text();
    f.tm->hide_speedup_text();
    f.tm->finish_Tutorial();
    // Longer than the closing animation and the fade, so anything the calls had started would show
    // by now.
    f.runner.runFor(0.5f);
    EXPECT_EQ(f.label->text(), "before");
    EXPECT_TRUE(f.window->activeSelf());
    EXPECT_FALSE(f.tm->isTutorialDone);
    EXPECT_FALSE(te::PlayerPrefs::hasKey("isTutorialDone"));
    EXPECT_FLOAT_EQ(f.bg->alpha(), 0.0f);
}

TEST(Tutorial_Manager, EnableSwipeLeavesOnlyTheLastArrow) {
    Fixture f(-1, true);
    using V = std::vector<bool>;
    f.tm->EnableSwipe(Dir::LEFT);
    EXPECT_EQ(f.shownArrows(), (V{true, false, false, false}));
    f.tm->EnableSwipe(Dir::UP);
    EXPECT_EQ(f.shownArrows(), (V{false, false, true, false}));
    f.tm->EnableSwipe(Dir::DOWN);
    EXPECT_EQ(f.shownArrows(), (V{false, false, false, true}));
    f.tm->EnableSwipe(Dir::NONE);
    EXPECT_EQ(f.shownArrows(), (V{false, false, false, false}));
    // An arrow is shown first so that the reset has something to hide; after NONE there was
    // nothing left.
    f.tm->EnableSwipe(Dir::RIGHT);
    f.tm->ResetSwipeObject();
    EXPECT_EQ(f.shownArrows(), (V{false, false, false, false}));
}

TEST(SwipeControl, FirstFrameTurnsMultiTouchOff) {
    te::SceneRunner r;
    r.scene().createObject("swipe").addComponent<SwipeControl>();
    // Adding the component alone changes nothing; the switch happens in the first step.
    EXPECT_TRUE(te::Input::multiTouchEnabled());
    r.step();
    EXPECT_FALSE(te::Input::multiTouchEnabled());
}

namespace {

// A hint with its hand and ring; the ring starts invisible, as the screen layer builds it.
struct Hint {
    te::SceneRunner runner{0.01f};
    te::GameObject* host = nullptr;
    te::GameObject* hand = nullptr;
    te::GameObject* ring = nullptr;
    te::Image* ringImg = nullptr;
    te::Image* spr1 = nullptr;
    te::Image* spr2 = nullptr;
    hold_Gesture_Sequence* hint = nullptr;

    Hint(GESTURETYPE type, float speed) {
        te::Scene& s = runner.scene();
        host = &s.createObject("hint");
        // The type, speed and references are set while the host is inactive, and a test activates
        // it when its timing should begin.
        host->setActive(false);
        hand = &s.createObject("hand", &host->transform());
        ring = &s.createObject("ring", &host->transform());
        ring->transform().setLocalScale(te::Vector3(0));
        ringImg = &ring->addComponent<te::Image>();
        ringImg->setAlpha(0);
        spr1 = &s.createObject("up", &host->transform()).addComponent<te::Image>();
        spr2 = &s.createObject("down", &host->transform()).addComponent<te::Image>();
        hint = &host->addComponent<hold_Gesture_Sequence>();
        hint->type = type;
        hint->sequenceSpeed = speed;
        hint->handObject = hand;
        hint->ringObject = ring;
        hint->ringImage = ringImg;
        hint->spr1 = spr1;
        hint->spr2 = spr2;
    }

    // Visibility is judged by scale alone; the alpha plays no part.
    bool ringVisible() const { return ring->transform().localScale().x > 0; }

    // Real-clock times at which the ring appears, over `seconds`.
    std::vector<double> ringAppearances(float seconds) {
        std::vector<double> out;
        // Seeded with the current state, so a ring that is already visible does not count as an
        // appearance.
        bool was = ringVisible();
        const double start = runner.scene().clock().realtime;
        const double end = start + seconds;
        while (runner.scene().clock().realtime < end) {
            runner.step();
            const bool now = ringVisible();
            // Only the change from hidden to visible is recorded, and at frame resolution, hence
            // the tolerance of 0.03 s in the callers.
            if (now && !was) out.push_back(runner.scene().clock().realtime - start);
            was = now;
        }
        return out;
    }
};

}  // namespace

// sequenceSpeed stretches the durations, so 2 means half speed: 1.8 s becomes 3.6 s and the 5 s
// loop becomes 10 s.
TEST(hold_Gesture_Sequence, LoopLengthsOnTheRealClock) {
    struct Case {
        const char* name;
        GESTURETYPE type;
        float speed;
        double firstRing;  // the delay and the finger's turn
        double loop;
    } cases[] = {
        {"tap", GESTURETYPE::TAP, 1, 1.4, 2.62},
        {"hold", GESTURETYPE::HOLD, 1, 1.8, 5.0},
        {"hold at half speed", GESTURETYPE::HOLD, 2, 3.6, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hint h(c.type, c.speed);
        te::Time::setTimeScale(0.25f);  // the hint ignores the game's time scale
        h.host->setActive(true);
        // The window closes 0.1 s after the third appearance. For the tap that is 1.4, 4.02 and
        // 6.64 s within 6.74 s, so a fourth ring would mean a loop that is too short.
        const auto seen = h.ringAppearances(static_cast<float>(c.firstRing + 2 * c.loop + 0.1));
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_NEAR(seen[0], c.firstRing, 0.03);
        EXPECT_NEAR(seen[1] - seen[0], c.loop, 0.03);
        EXPECT_NEAR(seen[2] - seen[1], c.loop, 0.03);
    }
}

TEST(hold_Gesture_Sequence, TapTurnsTheHandDownAndBack) {
    Hint h(GESTURETYPE::TAP, 1);
    h.host->setActive(true);
    // Just after the ring's appearance at 1.4 s, when the hand is fully turned and the ring
    // opaque.
    h.runner.runFor(1.45f);
    EXPECT_NEAR(h.hand->transform().localEulerAngles().z, 24, 0.5);
    EXPECT_NEAR(h.ringImg->alpha(), 1, 1e-4);
    h.runner.runFor(1.15f);  // 2.60 s: near the end of the release
    EXPECT_LT(h.ringImg->alpha(), 0.1f);
    const float z = h.hand->transform().localEulerAngles().z;
    // Euler angles wrap at 360, so a hand a hair below zero reads as about 359.9.
    EXPECT_TRUE(z < 0.5f || z > 359.5f) << z;
}

TEST(hold_Gesture_Sequence, DeactivatingHalfWayStartsOverWithTheDelay) {
    Hint h(GESTURETYPE::HOLD, 1);
    h.host->setActive(true);
    h.runner.runFor(3.0f);  // the ring is held
    ASSERT_TRUE(h.ringVisible());
    h.host->setActive(false);
    EXPECT_FALSE(h.ringVisible()) << "rewound to the first frame";
    EXPECT_NEAR(h.hand->transform().localEulerAngles().z, 0, 1e-3);
    h.runner.runFor(1.0f);
    h.host->setActive(true);
    // The first ring must again take 1.8 s from activation, as in a fresh run; neither the 3 s
    // played nor the second spent inactive may shorten it.
    const auto seen = h.ringAppearances(2.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1.8, 0.03);
}

TEST(hold_Gesture_Sequence, FixedTapSwapsTheFingerPictures) {
    Hint h(GESTURETYPE::TAP_FIXED, 1);
    // Overrides the constructor's zero scale so that the shrinking at the end can be seen. The
    // first picture is switched off for a similar reason: activation has to turn it on.
    h.ring->transform().setLocalScale(te::Vector3(1));
    h.spr1->gameObject().setActive(false);
    h.host->setActive(true);
    EXPECT_TRUE(h.spr1->gameObject().activeSelf());
    EXPECT_FALSE(h.spr2->gameObject().activeSelf());
    h.runner.runFor(1.0f);
    EXPECT_NEAR(h.spr1->transform().localScale().x, 1.15f, 0.01f) << "pressed";
    // This reaches 1.95 s and the next run 2.05 s, so the swap of the pictures is pinned between
    // the two.
    h.runner.runFor(0.95f);
    EXPECT_TRUE(h.spr1->gameObject().activeSelf());
    h.runner.runFor(0.1f);
    EXPECT_FALSE(h.spr1->gameObject().activeSelf());
    EXPECT_TRUE(h.spr2->gameObject().activeSelf());
    EXPECT_NEAR(h.spr1->transform().localScale().x, 1.0f, 0.01f);
    // Now at 2.30 s, by which time the ring has shrunk from 1 to about 0.01.
    h.runner.runFor(0.25f);  // the ring's step is 0.3 s at any speed
    EXPECT_NEAR(h.ring->transform().localScale().x, 0.01f, 0.01f);
}
