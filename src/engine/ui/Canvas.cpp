/*
 * Fits the reference layout to the screen, and enters the canvas in its scene's UiSystem on Awake
 * and removes it on OnDestroy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiSystem.h"

namespace te {

float Canvas::scaleFactor() const {
    const float sx = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution.x);
    const float sy = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution.y);
    // For 540 x 960 on a 1080 x 2400 screen the factors are 2 and 2.5; taking 2 makes the canvas
    // 540 x 1200 units.
    const float s = std::min(sx, sy);
    return s > 0 ? s : 1.0f;
}

UiFrame Canvas::rootFrame() const {
    const float s = scaleFactor();
    UiFrame f;
    f.toScreen = glm::mat3(s, 0, 0, 0, s, 0, 0, 0, 1);
    f.rect.max = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    return f;
}

void Canvas::Awake() {
    UiSystem& ui = scene().system<UiSystem>();
    m_creationIndex = ui.nextCanvasIndex();
    ui.addCanvas(*this);
}

void Canvas::OnDestroy() {
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace te
