/*
 * Paints a quad by writing the first four entries of a static colour array and then handing the
 * whole array to its own mesh. Each paint overwrites those four entries before storing, so colours
 * another quad left there do not show. Starting a fade only records its ends; Update advances it
 * and repaints on each frame.
 */
#include "shapes/QuadVertex.h"

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

std::vector<te::Color> QuadVertex::colors;
static te::StaticReset s_resetQuadVertex([] { QuadVertex::colors.clear(); });

void QuadVertex::Awake() {
    if (auto* mr = getComponent<te::MeshRenderer>(); mr && mr->sharedMesh()) msh = mr->mesh();
    // Entries past the fourth start clear; without a mesh the array becomes empty and painting
    // does nothing.
    colors.assign(msh ? static_cast<size_t>(msh->vertexCount()) : 0, te::Color(0, 0, 0, 0));
    UpdateColor();
}

void QuadVertex::store() {
    // The shared array may have been sized by another quad; only a matching one can be stored.
    if (msh && colors.size() == static_cast<size_t>(msh->vertexCount())) msh->setColors(colors);
}

void QuadVertex::UpdateColor() {
    for (size_t i = 0; i < 4 && i < colors.size(); ++i) colors[i] = currentColor;
    store();
}

void QuadVertex::DoApply() {
    // Corners go in mesh vertex order. currentColor is not changed, so the next UpdateColor paints
    // over them.
    const te::Color corners[4] = {front.downRight, front.downLeft, front.uppearRight, front.uppearLeft};
    for (size_t i = 0; i < 4 && i < colors.size(); ++i) colors[i] = corners[i];
    store();
}

void QuadVertex::ChangeColor(const te::Color& col) {
    // Without this, a running fade would replace col on the next Update.
    isTweenColor = false;
    currentColor = col;
    UpdateColor();
}

void QuadVertex::TweenColor(const te::Color& p_fromColor, const te::Color& p_toColor, float duration) {
    fromColor = p_fromColor;
    toColor = p_toColor;
    // Progress is a fraction from 0 to 1, not seconds: with duration 2, a frame of 0.5 s adds
    // 0.25.
    timer_TweenColor = 0;
    TweenColorDuratoin = duration;
    isTweenColor = true;
}

void QuadVertex::TweenAlpha(float fromAlpha, float toAlpha, float duration) {
    te::Color a = currentColor, b = currentColor;
    a.a = fromAlpha;
    b.a = toAlpha;
    TweenColor(a, b, duration);
}

void QuadVertex::TweenColorFinished() {
    currentColor = toColor;
    UpdateColor();
}

void QuadVertex::Update() {
    if (!isTweenColor) return;
    // A zero duration finishes at once instead of dividing by zero.
    timer_TweenColor =
        TweenColorDuratoin > 0 ? timer_TweenColor + te::Time::deltaTime() / TweenColorDuratoin : 1;
    currentColor = te::Color::Lerp(fromColor, toColor, timer_TweenColor);
    UpdateColor();
    // The last step can overshoot 1, so the exact end colour is painted before the fade stops.
    if (timer_TweenColor >= 1) {
        currentColor = toColor;
        UpdateColor();
        isTweenColor = false;
    }
}

}  // namespace tessera
