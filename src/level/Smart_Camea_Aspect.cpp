/*
 * Measures the screen once in Awake and sets the camera's field of view from a line through two
 * reference points. UpdateCamera works from the stored ratio, so calling it again does not pick up
 * a new screen size.
 */
#include "level/Smart_Camea_Aspect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"

namespace tessera {

float Smart_Camea_Aspect::FieldOfViewFor(float aspect, float higherRatio, float higherFov, float lowerRatio,
                                         float lowerFov) {
    const float span = higherRatio - lowerRatio;
    if (span == 0) return higherFov;
    // With the default references, 1.75 gives 60 - 0.25 / 0.5 * 10 = 55, and 2.2 goes past the
    // first reference to 64.
    return higherFov - (higherRatio - aspect) / span * (higherFov - lowerFov);
}

void Smart_Camea_Aspect::Awake() {
    cam = getComponent<te::Camera>();
    ScreenWidth = te::Screen::width();
    ScreenHeight = te::Screen::height();
    const int lo = std::min(ScreenWidth, ScreenHeight), hi = std::max(ScreenWidth, ScreenHeight);
    // Longer side over shorter, so turning the screen gives the same ratio.
    currentAspet = lo > 0 ? static_cast<float>(hi) / static_cast<float>(lo) : 1.0f;
    te::Log::debug("CURRENT ASPECT{}", currentAspet);
    UpdateCamera();
}

void Smart_Camea_Aspect::UpdateCamera() {
    if (!IS_FEATURE_ENABLED || !is_Smart_FOV || !cam) return;
    cam->fieldOfView = FieldOfViewFor(currentAspet, Higher_Aspect_Ratio, Higher_Aspect_FOV,
                                      Lower_Aspect_Ratio, Lower_Aspect_FOV);
}

void Smart_Camea_Aspect::CopySetting_Editor() {
    // As an authoring command this may run before Awake has found the camera.
    if (!cam) cam = getComponent<te::Camera>();
    if (!cam) return;
    const int w = te::Screen::width(), h = te::Screen::height();
    Higher_Aspect_Ratio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    Higher_Aspect_FOV = cam->fieldOfView;
    Higher_Aspect_Pos = transform().localPosition();
}

}  // namespace tessera
