/*
 * Shows the tutorial's two instructions and remembers once the player has finished. Awake reads
 * the saved flag, then Start either hides the window or opens it with the speed-up text. Later
 * steps are driven by callers through the make, hide and finish methods, which do nothing while
 * the feature is switched off. The swipe arrows are separate: they work whatever that switch says.
 */
#include "level/Tutorial_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "ui/Velo_Events.h"

namespace tessera {

Tutorial_Manager* Tutorial_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Tutorial_Manager::instance = nullptr; });
constexpr const char* kDoneKey = "isTutorialDone";
}  // namespace

void Tutorial_Manager::Awake() {
    instance = this;
    // A missing key reads as 0, so a first run counts as not done; only the 1 written by
    // finish_Tutorial counts as done.
    isTutorialDone = te::PlayerPrefs::getInt(kDoneKey, 0) == 1;
}

void Tutorial_Manager::Start() {
    if (!IS_FEATURE_ENABLED) return;
    Velo_Events* window = velo_Tutorial.get();
    if (isTutorialDone) {
        if (window) window->gameObject().setActive(false);
        return;
    }
    if (window) window->gameObject().setActive(true);
    make_Speed_up_Text();
}

void Tutorial_Manager::OnDestroy() {
    // Leaves the pointer alone when a later Awake has already put another manager there.
    if (instance == this) instance = nullptr;
    // The tween is not auto-killed, so it has to end with its owner here.
    dt_Bg_Alpha.kill();
}

void Tutorial_Manager::setInstruction(const std::string& text) {
    if (te::Text* t = LBL_instruction.get()) t->setText(text);
}

void Tutorial_Manager::make_Speed_up_Text() {
    if (!IS_FEATURE_ENABLED) return;
    setInstruction(speedUpText);
}

void Tutorial_Manager::make_Spin_Text() {
    if (!IS_FEATURE_ENABLED) return;
    // Activated again because hide_speedup_text calls CustomDisable on this same window.
    if (Velo_Events* w = velo_Tutorial.get()) w->gameObject().setActive(true);
    setInstruction(spinText);
    dt_Bg_Alpha.playForward();
}

void Tutorial_Manager::hide_speedup_text() {
    if (!IS_FEATURE_ENABLED) return;
    if (Velo_Events* w = velo_Tutorial.get()) w->CustomDisable();
}

void Tutorial_Manager::hide_spin_text() {
    if (!IS_FEATURE_ENABLED) return;
    setInstruction("");
}

void Tutorial_Manager::finish_Tutorial() {
    if (!IS_FEATURE_ENABLED) return;
    isTutorialDone = true;
    dt_Bg_Alpha.playBackwards();
    if (Velo_Events* w = velo_Tutorial.get()) w->CustomDisable();
    te::PlayerPrefs::setInt(kDoneKey, 1);
}

void Tutorial_Manager::ResetSwipeObject() {
    for (const auto* r : {&leftSwipe, &rightSwipe, &upSwipe, &downSwipe})
        if (te::GameObject* go = r->get()) go->setActive(false);
}

void Tutorial_Manager::EnableSwipe(SwipeControl::_SWIPE_DIRECTOIN dir) {
    // Clearing all four first means at most one arrow shows; NONE leaves the pointer null, so none
    // does.
    ResetSwipeObject();
    const te::Ref<te::GameObject>* arrow = nullptr;
    switch (dir) {
        case SwipeControl::_SWIPE_DIRECTOIN::LEFT:
            arrow = &leftSwipe;
            break;
        case SwipeControl::_SWIPE_DIRECTOIN::RIGHT:
            arrow = &rightSwipe;
            break;
        case SwipeControl::_SWIPE_DIRECTOIN::UP:
            arrow = &upSwipe;
            break;
        case SwipeControl::_SWIPE_DIRECTOIN::DOWN:
            arrow = &downSwipe;
            break;
        case SwipeControl::_SWIPE_DIRECTOIN::NONE:
            break;
    }
    if (arrow)
        if (te::GameObject* go = arrow->get()) go->setActive(true);
}

}  // namespace tessera
