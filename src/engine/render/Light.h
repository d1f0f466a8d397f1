#pragma once
// The scene's directional light: the direction the lit look shades by, and whether it casts
// shadows and at what shadow-map resolution. The renderer uses the first enabled light.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
/// Shadow-map sizes 512, 1024, 2048 and 4096 texels.
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

class Light : public Component {
public:
    /// World-space direction towards the light.
    Vector3 direction{0.35f, 1.0f, -0.6f};
    LightShadows shadows = LightShadows::None;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    /// How dark a shadowed surface gets: 0 none, 1 black.
    float shadowStrength = 0.35f;

    /// Edge length of the shadow map for a resolution.
    static int shadowMapSize(ShadowResolution r);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace te
