#pragma once
// Applies one graphics and physics profile: the light's shadows, anti-aliasing, anisotropic
// filtering, the resolution the scene renders at, the target frame rate and the physics step, and
// the scene objects only that profile shows. Applied at start and after every remote tuning change.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "settings/XML_CONSTANTS.h"

namespace te {
class GameObject;
class Light;
class Text;
}  // namespace te

namespace tessera {

/// The device's benchmark scores (shown by a developer panel; they choose nothing).
class DeviceRating : public te::Component {
public:
    float TotalScore = 10;
    float AverageScore = 10;
};

class Quality_Manager : public te::Component {
public:
    using DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE;
    enum class ShadowType { DISABLED = 0, LOW = 1, MEDIUM = 2, HIGH = 3, VERYHIGH = 4 };
    enum class ANTIALIASING_TYPE { DISABLED = 0, _2X = 1, _4X = 2, _8X = 3 };
    enum class ANTISTROPIC_TEXTURE { DISABLED = 0, PER_TEXTURE = 1, FORCED_ON = 2 };

    /// One profile.
    struct Quality {
        ShadowType shadowtype = ShadowType::DISABLED;
        ANTIALIASING_TYPE antialiasingType = ANTIALIASING_TYPE::DISABLED;
        ANTISTROPIC_TEXTURE antistropicTexture = ANTISTROPIC_TEXTURE::DISABLED;
        float TimeStep = 0.015f;       ///< physics step, seconds
        int FrameRate = 60;            ///< target frames per second
        float ResolutionFactor = 1;    ///< divisor of the screen size
        std::vector<te::Ref<te::GameObject>> _ActivateObject;  ///< shown only with this profile
        /// Smooth the edges with a pass over the finished picture, when not multisampled.
        bool smoothEdges = false;
        /// The most device pixels per screen pixel the 3D scene is drawn with (0: no limit).
        float maxPixelDensity = 0;
    };

    static Quality_Manager* instance;
    /// The profile in use.
    static int currentIndex;

    // Scene data.
    /// GLOBAL forces the settings of profile 0 (the objects and the number stay those of the index).
    DISABLE_MODE _DISABLE_MODE = DISABLE_MODE::NONE;
    te::Ref<DeviceRating> rating;
    te::Ref<te::Light> dl;
    te::Ref<te::Text> qualityNumber;
    std::vector<Quality> quality;

    float TotalScore = 10, AverageScore = 10;
    int ScreenWidth = 0, ScreenHeight = 0;
    std::vector<te::Ref<te::GameObject>> current_activateList;

    /// Raised when a profile has set the render resolution: pointer space is measured again.
    te::Event<> onResolutionApplied;
    /// Raised last when a profile has been applied, the physics step included.
    te::Event<> onProfileApplied;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Applies profile currentIndex (clamped to the last one).
    void UpdateProfile();
    /// The developer control: the next profile, wrapping to 0.
    void ChangeProfile(bool isInitial);
    /// Copies the device rating's scores.
    void UpdateScore();
};

}  // namespace tessera
