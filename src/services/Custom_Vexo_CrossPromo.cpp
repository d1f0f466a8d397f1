/*
 * Places the promotional rectangle by the screen's aspect ratio and shows or hides it, at once or
 * after a delay. Start computes the placement if the feature is enabled, and the show calls reuse
 * the stored numbers. A delayed show checks readiness and the setting when its timer fires, not
 * when it is scheduled.
 */
#include "services/Custom_Vexo_CrossPromo.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "engine/input/InputState.h"
#include "engine/platform/CrossPromoUnit.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

Custom_Vexo_CrossPromo* Custom_Vexo_CrossPromo::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Custom_Vexo_CrossPromo::instance = nullptr; });
constexpr float kTallAspect = 2.16f;
constexpr float kAspectSpan = -0.8366f;
constexpr float kRotation = -10.0f;
}  // namespace

bool Custom_Vexo_CrossPromo::enabled() {
    // Settings that are not there yet count as disabled.
    return XML_CONSTANTS::instance && XML_CONSTANTS::instance->VARIABLE.CROSSPROMO_V2_ENABLED != 0;
}

te::CrossPromoUnit& Custom_Vexo_CrossPromo::unit() const {
    return te::CrossPromoUnit::of(scene());
}

// At aspect 1.78 with 30 and 20 the factor is 0.38 / -0.8366, about -0.45, which gives roughly
// 25.5. Nothing is clamped: an aspect of 2.4 goes past the upper value to about 32.9.
float Custom_Vexo_CrossPromo::Interpolate(float upper, float lower, float aspect) {
    return upper + (kTallAspect - aspect) / kAspectSpan * (upper - lower);
}

void Custom_Vexo_CrossPromo::Awake() {
    instance = this;
    unit().initialize();
}

void Custom_Vexo_CrossPromo::Start() {
    if (!enabled()) return;
    unit().loadAndShowInterstitial();
    UpdateSize();
}

void Custom_Vexo_CrossPromo::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Custom_Vexo_CrossPromo::UpdateSize() {
    const float w = static_cast<float>(te::Screen::width()), h = static_cast<float>(te::Screen::height());
    // Taking longer over shorter makes the result independent of orientation: 1080 x 1920 and 1920
    // x 1080 both give 1.78.
    screenWidth = std::max(w, h);
    screenHeight = std::min(w, h);
    if (screenHeight <= 0) return;  // no screen yet: keep the last placement
    const float aspect = screenWidth / screenHeight;
    final_Width_ad = Interpolate(sizeUppear, sizeLower, aspect);
    final_XPos = Interpolate(x_upperSize, x_lowerSize, aspect);
    final_yPos = Interpolate(y_upperSize, y_lowerSize, aspect);
}

void Custom_Vexo_CrossPromo::showRect() {
    unit().showRect({final_XPos, final_yPos, final_Width_ad, final_Width_ad, kRotation});
}

void Custom_Vexo_CrossPromo::ShowCrossPromo() {
    if (isCrossPromoReady && enabled()) showRect();
}

void Custom_Vexo_CrossPromo::ShowCrossPromo_Visual() {
    invoke("ShowCrossPromo", 0.8f, [this] { ShowCrossPromo(); });
}

void Custom_Vexo_CrossPromo::ShowCrossPromoDealy(float time) {
    // The first call (the menu's first opening at launch) shows nothing.
    if (++counter < 2) return;
    invoke("ShowCrossPromo", time, [this] { ShowCrossPromo(); });
}

void Custom_Vexo_CrossPromo::HideCrossPromo_Visual() {
    HideCrossPromo();
}

void Custom_Vexo_CrossPromo::HideCrossPromo() {
    // Both timers use this name, so a show still waiting is dropped too; otherwise the rectangle
    // would appear after the hide.
    cancelInvoke("ShowCrossPromo");
    unit().hideRect();
}

// Skips the readiness and setting checks that ShowCrossPromo makes.
void Custom_Vexo_CrossPromo::TestCrossPromo_Visual() {
    showRect();
}

}  // namespace tessera
