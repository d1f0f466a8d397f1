/*
 * Runs the launch progress bar. Awake hides the window in the MOBILE and GLOBAL modes; otherwise
 * it draws a random start value and tweens it to 1, each step going through show() to the bar and
 * the label. When the tween completes, the window is hidden.
 */
#include "ui/Custom_ScreenLoader.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessera {

Custom_ScreenLoader* Custom_ScreenLoader::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Custom_ScreenLoader::instance = nullptr; });
}  // namespace

// 0.125 gives 12.5 and shows "13%"; 0.004 gives 0 and shows a bare "%".
std::string Custom_ScreenLoader::PercentText(float value) {
    // Halves round away from zero, as the "##" format does.
    const long n = std::lround(static_cast<double>(value) * 100.0);
    return (n == 0 ? std::string() : std::to_string(n)) + "%";
}

void Custom_ScreenLoader::Awake() {
    instance = this;
    te::GameObject* window = loadingWindow.get();
    if (!window) return;
    if (_DISABLE_MODE == DISABLE_MODE::MOBILE || _DISABLE_MODE == DISABLE_MODE::GLOBAL) {
        window->setActive(false);
        return;
    }
    window->setActive(true);
    te::Random random(seed);
    // Shared by the tween's getter and setter, which run after Awake has returned.
    auto value = std::make_shared<float>(random.range(minStart, maxStart));
    show(*value);
    m_progress = te::Tween::to(
                     this, [value] { return *value; },
                     [this, value](float v) {
                         *value = v;
                         show(v);
                     },
                     1.0f, 1.1f)
                     .setEase(te::Ease::InSine)
                     .onComplete([this] {
                         if (te::GameObject* w = loadingWindow.get()) w->setActive(false);
                     });
}

void Custom_ScreenLoader::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The tween's callbacks use this component, so it must not outlive it.
    m_progress.kill();
}

void Custom_ScreenLoader::show(float value) {
    if (te::Image* img = img_Loading.get()) img->setFillAmount(value);
    if (te::Text* t = lbl_Percentage.get()) t->setText(PercentText(value));
}

}  // namespace tessera
