/*
 * Republishes the touch detector's press, release and click as static events, and drives the
 * full-screen fade overlay. Each fade sets the overlay's colour and starting alpha at once, then
 * starts an alpha tween towards the end value; with no overlay image it does nothing.
 */
#include "ui/UI_Manager.h"

#include "engine/core/StaticRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tessera {

UI_Manager* UI_Manager::instance = nullptr;
bool UI_Manager::isTouchDetectPressed = false;
te::Event<bool> UI_Manager::onTouchDetectPressed;
te::Event<> UI_Manager::onTouchDetectClicked;

namespace {
te::StaticReset s_reset([] {
    UI_Manager::instance = nullptr;
    UI_Manager::isTouchDetectPressed = false;
    UI_Manager::onTouchDetectPressed.clear();
    UI_Manager::onTouchDetectClicked.clear();
});

// An alpha tween of the overlay, linear unless told otherwise. Each call starts a new tween and
// leaves running ones alone, as callers expect.
te::Tween alphaTween(te::Image* img, float to, float duration) {
    return te::Tween::to(
               img, [img] { return img->alpha(); }, [img](float a) { img->setAlpha(a); }, to, duration)
        .setEase(te::Ease::Linear);
}
}  // namespace

void UI_Manager::Awake() {
    instance = this;
    if (auto* d = touch_Detector.get()) bindTouchDetector(*d);
}

void UI_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Nothing here removes earlier listeners, so binding the same button twice would report its
// presses twice.
void UI_Manager::bindTouchDetector(te::Button& detector) {
    touch_Detector = &detector;
    listen(detector.onPointerDown, [this] { OnTouchDetect(true); });
    listen(detector.onPointerUp, [this] { OnTouchDetect(false); });
    listen(detector.onClick, [this] { TouchDetectClicked(); });
}

void UI_Manager::OnTouchDetect(bool State) {
    // Set before the event is raised, so a listener that reads isTouchDetectPressed sees the new
    // state.
    isTouchDetectPressed = State;
    onTouchDetectPressed.invoke(State);
}

void UI_Manager::TouchDetectClicked() {
    onTouchDetectClicked.invoke();
}

te::Image* UI_Manager::overlay() const {
    return _fade.fadeSpr.get();
}

void UI_Manager::setOverlay(const te::Color& color, float alpha) {
    // The alpha stored in color is ignored; only the parameter counts.
    if (auto* img = overlay()) img->color = te::Color(color.r, color.g, color.b, alpha);
}

void UI_Manager::DoFadeForward(const te::Color& color, float duration) {
    te::Image* img = overlay();
    if (!img) return;
    setOverlay(color, 0);
    alphaTween(img, 1, duration);
}

void UI_Manager::DoFadeBackward(const te::Color& color, float duration) {
    te::Image* img = overlay();
    if (!img) return;
    setOverlay(color, 1);
    alphaTween(img, 0, duration);
}

void UI_Manager::DoFade(const te::Color& color, float duration) {
    te::Image* img = overlay();
    if (!img) return;
    setOverlay(color, 0);
    // The image may be gone by the time the fade in ends, so the callback checks a Ref instead of
    // keeping the raw pointer. With a duration of 0.5 the whole effect lasts 0.5 + 0.25 + 0.5 =
    // 1.25 s.
    te::Ref<te::Image> ref(img);
    alphaTween(img, 1, duration).onComplete([ref, duration] {
        if (te::Image* i = ref.get())
            te::Tween::to(
                i, [i] { return i->alpha(); }, [i](float a) { i->setAlpha(a); }, 0.0f, duration)
                .setDelay(0.25f);
    });
}

void UI_Manager::DoFlash(const te::Color& color, float duration, float alpha) {
    DoFlash(color, duration, alpha, 0);
}

void UI_Manager::DoFlash(const te::Color& color, float duration, float alpha, float initialDealy) {
    te::Image* img = overlay();
    if (!img) return;
    // The overlay shows at this alpha through the whole initialDealy, because it is set here and
    // not by the delayed tween.
    setOverlay(color, alpha);
    alphaTween(img, 0, duration).setDelay(initialDealy);
}

}  // namespace tessera
