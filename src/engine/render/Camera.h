#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {

/// A perspective camera looking along its object's forward axis (+z). It clears to a colour or to a
/// vertical two-colour gradient and may fog distant geometry. Cameras draw in ascending depth.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Gradient, DepthOnly, Nothing };
    struct Fog {
        bool enabled = false;
        Color color{0.5f, 0.5f, 0.5f, 1};
        float start = 10, end = 60;  ///< linear fog between these distances from the camera
    };

    float fieldOfView = 60;  ///< vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Color gradientTop{0.55f, 0.75f, 1, 1}, gradientBottom{0.1f, 0.15f, 0.3f, 1};
    Fog fog;

    /// The enabled camera of the current scene with the lowest depth tagged "MainCamera", else any; or null.
    static Camera* main();

    /// World to eye space, with the z flip that maps our frame to OpenGL's.
    Matrix4 viewMatrix() const;
    /// OpenGL projection for this aspect (width / height).
    Matrix4 projectionMatrix(float aspect) const;
    /// World point to screen pixels (origin bottom left) for a screen of this size; z is the
    /// distance in front of the camera (negative behind it).
    Vector3 worldToScreenPoint(const Vector3& world, int screenWidth, int screenHeight) const;
    /// Same, for the current scene's screen size.
    Vector3 worldToScreenPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace te
