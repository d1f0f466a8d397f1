#include "settings/Quality_Manager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

namespace tessera {

Quality_Manager* Quality_Manager::instance = nullptr;
// Starts at the fifth profile; UpdateProfile lowers it when there are fewer, so with three
// profiles 4 becomes 2.
int Quality_Manager::currentIndex = 4;

namespace {
te::StaticReset s_reset([] {
    Quality_Manager::instance = nullptr;
    Quality_Manager::currentIndex = 4;
});
}  // namespace

void Quality_Manager::Awake() {
    current_activateList.clear();
    instance = this;
    // Each profile divides this stored size, not the size the last one set, so reductions do not
    // add up: at a width of 1080, factor 2 gives 540 and a following 1.5 gives 720, not 360.
    ScreenWidth = te::Screen::width();
    ScreenHeight = te::Screen::height();
    currentIndex = 4;
}

void Quality_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Quality_Manager::Start() {
    UpdateProfile();
    // Runs once, a second after the start, so scores the rating changes later are not picked up
    // unless UpdateScore is called again.
    invoke("UpdateScore", 1.0f, [this] { UpdateScore(); });
}

void Quality_Manager::UpdateScore() {
    if (DeviceRating* r = rating.get()) {
        TotalScore = r->TotalScore;
        AverageScore = r->AverageScore;
    }
}

void Quality_Manager::ChangeProfile(bool /*isInitial*/) {
    ++currentIndex;
    // With five profiles, 4 steps to 5 and wraps to 0.
    if (currentIndex >= static_cast<int>(quality.size())) currentIndex = 0;
    UpdateProfile();
}

void Quality_Manager::UpdateProfile() {
    if (quality.empty()) return;
    // An index past either end falls back to the nearest profile.
    const int last = static_cast<int>(quality.size()) - 1;
    if (currentIndex > last) currentIndex = last;
    if (currentIndex < 0) currentIndex = 0;
    // Only the chosen profile's objects stay on; the list remembers them for the next switch.
    for (const auto& o : current_activateList)
        if (te::GameObject* go = o.get()) go->setActive(false);
    for (const auto& o : quality[static_cast<size_t>(currentIndex)]._ActivateObject) {
        if (te::GameObject* go = o.get()) go->setActive(true);
        current_activateList.push_back(o);
    }
    if (te::Text* t = qualityNumber.get()) t->setText(std::to_string(currentIndex));
    // GLOBAL renders with profile 0, while the objects and the number above keep the chosen index.
    if (_DISABLE_MODE == DISABLE_MODE::GLOBAL) currentIndex = 0;
    const Quality& q = quality[static_cast<size_t>(currentIndex)];
    // Hard shadows at the profile's resolution, or none.
    if (te::Light* light = dl.get()) {
        light->shadows = q.shadowtype == ShadowType::DISABLED ? te::LightShadows::None : te::LightShadows::Hard;
        switch (q.shadowtype) {
            case ShadowType::DISABLED: break;
            case ShadowType::LOW: light->shadowResolution = te::ShadowResolution::Low; break;
            case ShadowType::MEDIUM: light->shadowResolution = te::ShadowResolution::Medium; break;
            case ShadowType::HIGH: light->shadowResolution = te::ShadowResolution::High; break;
            case ShadowType::VERYHIGH: light->shadowResolution = te::ShadowResolution::VeryHigh; break;
        }
    }
    // The quality enums are in the order of these tables.
    constexpr int kSamples[] = {0, 2, 4, 8};
    te::QualitySettings::setAntiAliasing(kSamples[static_cast<int>(q.antialiasingType) & 3]);
    te::QualitySettings::setEdgeSmoothing(q.smoothEdges);
    te::QualitySettings::setMaxPixelDensity(q.maxPixelDensity);
    constexpr te::AnisotropicFiltering kAniso[] = {te::AnisotropicFiltering::Disable, te::AnisotropicFiltering::Enable,
                                                   te::AnisotropicFiltering::ForceEnable};
    te::QualitySettings::setAnisotropicFiltering(kAniso[static_cast<int>(q.antistropicTexture) % 3]);
    // A factor of 1 renders at the full size again (a profile after a reduced one must not keep it).
    if (q.ResolutionFactor != 1 && q.ResolutionFactor > 0) {
        te::QualitySettings::setRenderResolution(static_cast<int>(static_cast<float>(ScreenWidth) / q.ResolutionFactor),
                                                 static_cast<int>(static_cast<float>(ScreenHeight) / q.ResolutionFactor));
    } else {
        te::QualitySettings::setRenderResolution(0, 0);
    }
    onResolutionApplied();
    // The scooper recomputes its frame-rate factor from these (onProfileApplied).
    te::Time::setTargetFrameRate(q.FrameRate);
    te::Time::setFixedDeltaTime(q.TimeStep);
    onProfileApplied();
}

}  // namespace tessera
