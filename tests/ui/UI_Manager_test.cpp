/*
 * Drives UI_Manager through a full-screen overlay image and a touch detector. The touch test
 * checks the order in which the static flag and the subscribers are served. The fade tests start
 * an effect, advance the runner in 0.05 s frames and read the overlay's alpha at chosen moments.
 */
#include "ui/UI_Manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchDetector.h"

using namespace tessera;

namespace {
struct Hub {
    te::SceneRunner r{0.05f};
    te::Image* overlay;
    UI_Manager* ui;
    Hub() {
        auto& fade = r.scene().createObject("fade");
        overlay = &fade.addComponent<te::Image>();
        overlay->color = te::Color(0, 0, 0, 0);
        auto& go = r.scene().createObject("UI_Manager");
        // Kept inactive while the component is added, so that the overlay is already assigned when
        // activation starts UI_Manager.
        go.setActive(false);
        ui = &go.addComponent<UI_Manager>();
        ui->_fade.fadeSpr = overlay;
        go.setActive(true);
    }
};
}  // namespace

TEST(UI_Manager, TouchDetectorStateIsSetBeforeSubscribersRun) {
    Hub h;
    std::vector<std::pair<bool, bool>> seen;  // (argument, flag as read by the subscriber)
    UI_Manager::instance->OnTouchDetect(true);
    EXPECT_TRUE(UI_Manager::isTouchDetectPressed) << "updated with no subscriber";
    UI_Manager::onTouchDetectPressed += [&](bool s) {
        seen.push_back({s, UI_Manager::isTouchDetectPressed});
    };
    auto& det = h.r.scene().createObject("detector").addComponent<te::TouchDetector>();
    h.ui->bindTouchDetector(det);
    int clicks = 0;
    UI_Manager::onTouchDetectClicked += [&] { ++clicks; };
    // Down must give (true, true) and up (false, false). A flag set after the event would show up
    // as an unequal pair.
    det.pointerDown();
    det.pointerUp();
    det.pointerClick();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
    EXPECT_EQ(clicks, 1);
}

TEST(UI_Manager, FadeCoversThenClearsOnTime) {
    Hub h;
    h.ui->DoFade(te::Color(0.2f, 0.2f, 0.2f, 0.5f), 0.3f);
    // The call itself changes nothing visible, as alpha moves only with the frames that follow.
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 0);
    h.r.runFor(0.3f);
    EXPECT_NEAR(h.overlay->alpha(), 1, 1e-4) << "the colour's own alpha is ignored";
    EXPECT_FLOAT_EQ(h.overlay->color.r, 0.2f);
    // This is 0.7 s after the call: the overlay is already clearing but must not be gone yet.
    h.r.runFor(0.4f);
    EXPECT_GT(h.overlay->alpha(), 0.1f);
    h.r.runFor(0.16f);  // 0.86 s after the call
    EXPECT_NEAR(h.overlay->alpha(), 0, 1e-4);
}

TEST(UI_Manager, FadeForwardBackwardAndDelayedFlash) {
    Hub h;
    h.ui->DoFadeForward(te::Color::white(), 0.45f);
    h.r.runFor(0.2f);
    // 0.2 / 0.45 is about 0.444. One frame moves alpha by about 0.111, so a tolerance of 0.02
    // catches a fade that is a single frame off.
    EXPECT_NEAR(h.overlay->alpha(), 0.2f / 0.45f, 0.02f) << "linear";
    h.r.runFor(0.3f);
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 1);
    h.ui->DoFadeBackward(te::Color::white(), 0.54f);
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 1);
    h.r.runFor(0.6f);
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 0);
    h.ui->DoFlash(te::Color(1, 0, 0), 0.2f, 0.6f, 0.5f);
    // At 0.45 s the flash stands at the 0.6 passed in, not at full cover, and by 0.75 s it has
    // cleared again.
    h.r.runFor(0.45f);
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 0.6f);
    h.r.runFor(0.3f);
    EXPECT_FLOAT_EQ(h.overlay->alpha(), 0);
}
