/*
 * Turns a shadow resolution into a texel count and keeps a light registered with its scene's
 * render system while enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace te {

int Light::shadowMapSize(ShadowResolution r) {
    switch (r) {
        case ShadowResolution::Low: return 512;
        case ShadowResolution::Medium: return 1024;
        case ShadowResolution::High: return 2048;
        case ShadowResolution::VeryHigh: return 4096;
    }
    // Reached only by a value outside the four enumerators, which then counts as Medium.
    return 1024;
}

void Light::OnEnable() {
    scene().system<RenderSystem>().addLight(*this);
}

void Light::OnDisable() {
    if (auto* rs = scene().findSystem<RenderSystem>()) rs->removeLight(*this);
}

}  // namespace te
