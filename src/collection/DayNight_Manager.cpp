/*
 * Keeps the scene's colours in step with the theme in use. Update compares the look last applied
 * with the one wantedLook picks and repaints when they differ. ApplyColors works from day values
 * recorded before the first repaint, so changing looks back and forth does not pile one tint on
 * another. When no look applies, the sky comes from ThemeManager's background material.
 */
#include "collection/DayNight_Manager.h"

#include <algorithm>

#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace tessera {

DayNight_Manager* DayNight_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { DayNight_Manager::instance = nullptr; });
}

void DayNight_Manager::Awake() {
    instance = this;
    // The stored number is the reverse of the flag: 0 is day. A missing key also reads as 0, so a
    // first start is in day.
    isDay = te::PlayerPrefs::getInt("isDay", 0) == 0;
    if (te::Toggle* t = dayToggle.get(); t && !isDay) t->setIsOn(true);
}

void DayNight_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DayNight_Manager::OnApplicationQuit() {
    isDay = false;
}

void DayNight_Manager::Write_Data() {
    te::PlayerPrefs::setInt("isDay", isDay ? 0 : 1);
}

// Compares addresses, not colours: editing a set in place needs a direct call of ApplyColors to
// show.
void DayNight_Manager::Update() {
    // The flag and the theme are plain fields that the theme collection sets; follow them here.
    if (!m_applied || m_shown != wantedLook()) ApplyColors();
}

// A theme's own look wins over the flag. With themeInUse 4 and a look at position 4, isDay is not
// asked; a position outside the list or without a look falls back to the flag.
const DayNight_Manager::COLORSET* DayNight_Manager::wantedLook() const {
    if (themeInUse >= 0 && static_cast<size_t>(themeInUse) < themeLooks.size() && themeLooks[themeInUse])
        return &*themeLooks[themeInUse];
    return isDay ? nullptr : &night;
}

void DayNight_Manager::ApplyColorsSoon() {
    ApplyColors();
    invoke("ApplyColors", 0.1f, [this] { ApplyColors(); });
}

void DayNight_Manager::ApplyColors() {
    // At day wantedLook is null, the same as m_shown's starting value, so without this flag the
    // first day pass would not run from Update.
    m_applied = true;
    // Materials of boards that are gone are held by nobody but this list.
    std::erase_if(m_cellDay, [](const auto& e) { return e.first.use_count() == 1; });
    m_shown = wantedLook();
    const bool own = m_shown != nullptr;
    const COLORSET& set = own ? *m_shown : day;
    if (te::GameObject* root = levelRoot.get()) {
        std::vector<te::MeshRenderer*>& renderers = m_renderers;
        renderers.clear();
        root->getComponentsInChildren(renderers, true);
        // A board's cells share a few materials, one after another: each is looked at once a run.
        const te::Material* last = nullptr;
        for (te::MeshRenderer* r : renderers) {
            const auto& m = r->sharedMaterial();
            if (m.get() == last) continue;
            last = m.get();
            if (!m || !m->HasProperty("_Color")) continue;
            if (std::find(cubeMaterials.begin(), cubeMaterials.end(), m) != cubeMaterials.end()) continue;
            if (std::find(keptMaterials.begin(), keptMaterials.end(), m) != keptMaterials.end()) continue;
            const bool seen =
                std::any_of(m_cellDay.begin(), m_cellDay.end(), [&](auto& e) { return e.first == m; });
            // Recorded before the loop below tints the material. Recording it again later would
            // take a tinted colour for the day colour.
            if (!seen) m_cellDay.emplace_back(m, m->getColor("_Color"));
        }
    }
    for (auto& [m, dayColor] : m_cellDay) {
        te::Color c = dayColor;
        // Multiplies the recorded colour, not the current one: 0.8 under a cellColor of 0.5 gives
        // 0.4 on every pass. Alpha is kept.
        if (own) c = te::Color(c.r * set.cellColor.r, c.g * set.cellColor.g, c.b * set.cellColor.b, c.a);
        m->setColor("_Color", c);
    }
    for (auto& m : cubeMaterials)
        if (m && m->HasProperty("_OverallBrightNess")) m->setFloat("_OverallBrightNess", set.cubeBrightness);
    // The list starts empty, so the first pass takes the panels' colours before any look has
    // painted them.
    if (m_panelDay.size() != panels.size()) {
        m_panelDay.clear();
        for (auto& p : panels) m_panelDay.push_back(p ? p->color : te::Color::white());
    }
    for (size_t i = 0; i < panels.size(); ++i)
        if (te::Image* img = panels[i].get()) {
            const float a = m_panelDay[i].a;
            te::Color c = own ? set.panelColor : m_panelDay[i];
            c.a = a;
            img->color = c;
        }
    if (te::Light* l = light.get()) {
        // Taken once, before the first turn, so that day can restore the scene's direction.
        if (!m_lightDay) m_lightDay = l->direction;
        const bool turned = own && set.lightDirection != te::Vector3(0, 0, 0);
        l->direction = turned ? set.lightDirection : *m_lightDay;
    }
    // At day the level theme's gradient is the sky; otherwise the look's own.
    te::Camera* cam = camera.get();
    if (!cam) return;
    if (own) {
        cam->gradientTop = set.backgroundTop;
        cam->gradientBottom = set.backgroundMiddle;
    } else if (ThemeManager* tm = ThemeManager::instance; tm && tm->topbase_outer) {
        cam->gradientTop = tm->topbase_outer->getColor("_ColorTop");
        cam->gradientBottom = tm->topbase_outer->getColor("_ColorMid");
    }
}

}  // namespace tessera
