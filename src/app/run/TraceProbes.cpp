/*
 * Keeps one process-wide, ordered list of named callbacks and writes their results into a JSON
 * object, one key per callback. The generic and game sets both register through add, and sample
 * then walks the list in order. Callbacks that need a component or the scene look it up when they
 * are called, through a static instance pointer or the current scene, so a registration can
 * outlast the scene it was made for and gives null or an empty array while nothing is there.
 */
#include "app/run/TraceProbes.h"

#include <algorithm>

#include "app/recording/RecordedFrame.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationView.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "services/Custom_Advertisment.h"
#include "settings/GameData.h"
#include "ui/UI_Manager.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

// Built on first use, so a probe can be added even during static initialisation. A vector rather
// than a map, since the order of adding is the order in the trace.
std::vector<std::pair<std::string, TraceProbes::Probe>>& probes() {
    static std::vector<std::pair<std::string, TraceProbes::Probe>> list;
    return list;
}

// Goes depth first, parent before children; an inactive object ends the walk for its whole
// subtree. An object with both a visible NavigationView and a Velo_Events is listed twice.
void shownViews(te::GameObject& go, nlohmann::json& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* v = go.getComponent<te::NavigationView>(); v && v->isVisible()) out.push_back(go.name());
    // Pop-up windows and button groups are shown while their object is active.
    if (go.getComponent<Velo_Events>()) out.push_back(go.name());
    for (te::Transform* c : go.transform().children()) shownViews(c->gameObject(), out);
}

// A probe of one field of a published component; null while there is none.
template <class T, class F>
TraceProbes::Probe fieldOf(T*& instance, F field) {
    // Captures the static pointer itself by reference, not its present value, so each call sees
    // whichever component is published then. The pointer variable must therefore live as long as
    // the probe.
    return [&instance, field]() -> nlohmann::json {
        return instance ? nlohmann::json(field(*instance)) : nullptr;
    };
}

nlohmann::json vec(const te::Vector3& v) {
    return nlohmann::json::array({floatToJson(v.x), floatToJson(v.y), floatToJson(v.z)});
}

}  // namespace

void TraceProbes::add(std::string name, Probe probe) {
    auto& list = probes();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
    // Because a known name is overwritten, the probe sets can be added again without duplicate
    // entries.
    if (it != list.end())
        it->second = std::move(probe);
    else
        list.emplace_back(std::move(name), std::move(probe));
}

void TraceProbes::remove(std::string_view name) {
    std::erase_if(probes(), [&](const auto& p) { return p.first == name; });
}

void TraceProbes::clear() {
    probes().clear();
}

std::vector<std::string> TraceProbes::names() {
    std::vector<std::string> out;
    for (const auto& p : probes()) out.push_back(p.first);
    return out;
}

void TraceProbes::sample(nlohmann::ordered_json& out) {
    // Calling an empty std::function would throw, so it is written as null. A probe must not add
    // or remove probes, which would invalidate this loop.
    for (const auto& [name, probe] : probes()) out[name] = probe ? probe() : nullptr;
}

void TraceProbes::addGenericProbes() {
    add("fade", []() -> nlohmann::json {
        UI_Manager* ui = UI_Manager::instance;
        if (!ui || !ui->_fade.fadeSpr) return nullptr;
        return ui->_fade.fadeSpr->alpha();
    });
    add("windows", []() -> nlohmann::json {
        // Starts as an explicit array so that no scene, or nothing shown, gives [] and not null.
        nlohmann::json shown = nlohmann::json::array();
        if (te::Scene* s = te::Scene::current())
            for (te::GameObject* root : s->roots()) shownViews(*root, shown);
        return shown;
    });
}

void TraceProbes::addGameProbes() {
    add("CurrentLevel", fieldOf(Level_Creator::instance, [](Level_Creator& l) { return l.CurrentLevel; }));
    add("PaintedCounter",
        fieldOf(PlayerController::instance, [](PlayerController& p) { return p.PaintedCounter; }));
    add("requireCounter",
        fieldOf(Level_Creator::instance, [](Level_Creator& l) { return l.requireCounter; }));
    // A static flag, so it has a value even while no component exists.
    add("GameData.isStarted", [] { return nlohmann::json(GameData::isStarted); });
    // Written as a plain integer, so renumbering the states changes how a stored trace reads.
    add("_gameState", fieldOf(PlayerController::instance,
                              [](PlayerController& p) { return static_cast<int>(p._gameState); }));
    add("isLevelFinished",
        fieldOf(PlayerController::instance, [](PlayerController& p) { return p.isLevelFinished; }));
    add("isBreakMode",
        fieldOf(PlayerController::instance, [](PlayerController& p) { return p.isBreakMode; }));
    add("isBreakTapReady",
        fieldOf(PlayerController::instance, [](PlayerController& p) { return p.isBreakTapReady; }));
    add("isBreakFinished",
        fieldOf(PlayerController::instance, [](PlayerController& p) { return p.isBreakFinished; }));
    add("isReseting", fieldOf(PlayerController::instance, [](PlayerController& p) { return p.isReseting; }));
    add("isMagnetism", [] { return nlohmann::json(PlayerController::isMagnetism); });
    add("scooper", []() -> nlohmann::json {
        WiperController* w = WiperController::instance;
        if (!w) return nullptr;
        const te::Transform& t = w->transform();
        nlohmann::json screen = nullptr;
        if (const te::Camera* cam = te::Camera::main()) {
            // Window pixels with the origin top left, as a pointer is read on the window.
            const te::Vector3 p = cam->worldToScreenPoint(t.position());
            // Flips y against the window height: at a height of 1000, a y of 250 from the bottom
            // becomes 750. Without a main camera, screen stays null.
            screen = {floatToJson(p.x), floatToJson(static_cast<float>(te::Screen::height()) - p.y)};
        }
        return {{"position", vec(t.position())},
                {"heading", floatToJson(t.eulerAngles().y)},
                {"finalForce", floatToJson(w->finalForce)},
                {"friction", floatToJson(w->friction)},
                {"screen", screen}};
    });
    add("pointer", []() -> nlohmann::json {
        te::Scene* s = te::Scene::current();
        // Null tells a released pointer from one held at 0, 0. The position gets the same flip as
        // the scooper's screen point, so the two can be compared.
        if (!s || !s->input().pointerHeld()) return nullptr;
        const te::Vector2 p = s->input().pointerPosition();
        return {floatToJson(p.x), floatToJson(static_cast<float>(te::Screen::height()) - p.y)};
    });
    add("ad_counter", [] { return nlohmann::json(Custom_Advertisment::ad_counter); });
    add("ad_timer", [] { return floatToJson(Custom_Advertisment::ad_timer); });
    add("isAdPlaying", [] { return nlohmann::json(Custom_Advertisment::isAdPlaying); });
}

}  // namespace tessera
