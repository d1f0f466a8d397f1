#pragma once
// Sets the camera's vertical field of view once from the screen's aspect ratio, so that tall and
// less tall screens show the same play field.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {
class Camera;
}

namespace tessera {

class Smart_Camea_Aspect : public te::Component {
public:
    bool IS_FEATURE_ENABLED = true;
    bool is_Smart_FOV = true;
    float Higher_Aspect_Ratio = 2, Higher_Aspect_FOV = 60;
    float Lower_Aspect_Ratio = 1.5f, Lower_Aspect_FOV = 50;
    bool is_Smart_Position = false;
    te::Vector3 Higher_Aspect_Pos{0, 0, 0}, Lower_Aspect_Pos{0, 0, 0};

    /// The straight line through the two reference points at `aspect`, not clamped. With equal
    /// reference ratios the line is undefined; the first reference's field of view stands.
    static float FieldOfViewFor(float aspect, float higherRatio, float higherFov, float lowerRatio,
                                float lowerFov);

    void Awake() override;
    /// Applies the field of view for the stored aspect ratio.
    void UpdateCamera();
    /// Authoring command: the camera's current aspect, field of view and position become reference 1.
    void CopySetting_Editor();
    float aspect() const { return currentAspet; }

private:
    te::Camera* cam = nullptr;
    int ScreenWidth = 0, ScreenHeight = 0;
    float currentAspet = 1;
};

}  // namespace tessera
