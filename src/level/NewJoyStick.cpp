/*
 * Press and release events from UI_Manager start and end a drag, and in between Update measures
 * the pointer against the touch-down point each frame to refresh both axes.
 */
#include "level/NewJoyStick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/input/InputState.h"
#include "ui/UI_Manager.h"

namespace tessera {

NewJoyStick* NewJoyStick::instance = nullptr;
bool NewJoyStick::isJoyStickEnabled = false;
te::Event<bool> NewJoyStick::onTouchStarted;

namespace {
te::StaticReset s_reset([] {
    NewJoyStick::instance = nullptr;
    NewJoyStick::isJoyStickEnabled = false;
    NewJoyStick::onTouchStarted.clear();
});

te::Vector2 pointer() {
    te::Vector3 p = te::Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

void NewJoyStick::Awake() {
    instance = this;
}

void NewJoyStick::OnDestroy() {
    // A newer instance that has already taken the pointer keeps it.
    if (instance == this) instance = nullptr;
}

void NewJoyStick::Start() {
    listen(UI_Manager::onTouchDetectPressed, [this](bool s) { TouchDetectPressed(s); });
    CalculateDPI();
}

void NewJoyStick::TouchDetectPressed(bool State) {
    // Listeners can still read the finished drag's axes here, as they are zeroed below.
    onTouchStarted.invoke(State);
    isDetect = State;
    Axis = rawAxis = {0, 0};
    if (State) m_StartPos = pointer();
}

void NewJoyStick::CalculateDPI() {
    const int h = te::Screen::height();
    te::Log::debug("sscre hi{}", h);
    // A screen 1820 high gives 0.5, so 200 pixels count as 100; a zero height keeps the old
    // factor.
    if (h > 0) dpiMultiplier = 910.0f / static_cast<float>(h);
}

void NewJoyStick::Update() {
    // Disabling mid-drag leaves the axes at their last values.
    if (!isJoyStickEnabled || !isDetect) return;
    te::Vector2 d = (pointer() - m_StartPos) * dpiMultiplier;
    te::Vector2 c = d;
    const float len = glm::length(d);
    // With radius 100, a drag of (300, 400) is cut to (60, 80), so Axis becomes (0.6, 0.8).
    if (len > global_radius) c = d * (global_radius / len);
    rawAxis = d;
    Axis = global_radius > 0 ? c / global_radius : te::Vector2(0, 0);
}

void NewJoyStick::Reset() {
    isDetect = false;
    Axis = rawAxis = {0, 0};
}

void NewJoyStick::EnableJoyStick() {
    if (auto* b = JoyStickBtn.get()) b->setActive(true);
}

void NewJoyStick::RefreshJoyStick() {
    if (auto* b = JoyStickBtn.get()) b->setActive(false);
    invoke("EnableJoyStick", 0.2f, [this] { EnableJoyStick(); });
}

}  // namespace tessera
