/*
 * Keeps one process-wide list of named callbacks and turns it into JSON on request. Probes are
 * registered by name; sampling then calls them in order of registration and writes each result
 * under its name. Two stock probes report the screen fade and the visible navigation views, read
 * afresh from the live objects at each sample.
 */
#include "app/TraceProbes.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationView.h"
#include "ui/UI_Manager.h"

namespace tessera {

namespace {

std::vector<std::pair<std::string, TraceProbes::Probe>>& probes() {
    static std::vector<std::pair<std::string, TraceProbes::Probe>> list;
    return list;
}

// An inactive object ends the descent, but a visible view does not, so views nested in it are
// listed too, parents first.
void shownViews(te::GameObject& go, nlohmann::json& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* v = go.getComponent<te::NavigationView>(); v && v->isVisible()) out.push_back(go.name());
    for (te::Transform* c : go.transform().children()) shownViews(c->gameObject(), out);
}

}  // namespace

void TraceProbes::add(std::string name, Probe probe) {
    auto& list = probes();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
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

// The loop walks the live list, so a probe must not add or remove probes. An empty probe writes
// null.
void TraceProbes::sample(nlohmann::ordered_json& out) {
    for (const auto& [name, probe] : probes()) out[name] = probe ? probe() : nullptr;
}

void TraceProbes::addGenericProbes() {
    add("fade", []() -> nlohmann::json {
        UI_Manager* ui = UI_Manager::instance;
        if (!ui || !ui->_fade.fadeSpr) return nullptr;
        return ui->_fade.fadeSpr->alpha();
    });
    add("windows", []() -> nlohmann::json {
        nlohmann::json shown = nlohmann::json::array();
        if (te::Scene* s = te::Scene::current())
            for (te::GameObject* root : s->roots()) shownViews(*root, shown);
        return shown;
    });
}

}  // namespace tessera
