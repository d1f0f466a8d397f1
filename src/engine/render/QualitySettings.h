#pragma once
// The renderer's quality switches, set by the game's quality profile: multisample anti-aliasing,
// anisotropic texture filtering and the resolution the 3D scene is rendered at (then scaled up to
// the window). Shadows are a property of the light (Light). Main thread only.
#include <cstdint>

namespace te {

/// How textures are filtered at grazing angles.
enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

class QualitySettings {
public:
    /// Multisample count of the 3D scene: 0 (off), 2, 4 or 8; other values are rounded down to one
    /// of those. The GL backend clamps it to what the driver offers.
    static int antiAliasing();
    static void setAntiAliasing(int samples);

    /// Whether the 3D scene's edges are smoothed by a pass over the finished picture (used when it is
    /// not multisampled): most of the look of multisampling at a small part of its cost.
    static bool edgeSmoothing();
    static void setEdgeSmoothing(bool on);

    /// Disable: none; Enable: each texture's own level; ForceEnable: at least 9 for every texture.
    static AnisotropicFiltering anisotropicFiltering();
    static void setAnisotropicFiltering(AnisotropicFiltering mode);
    /// The anisotropy a texture of level `textureLevel` is sampled with under the current mode.
    static int anisotropyFor(int textureLevel);

    /// The resolution the 3D scene is rendered at, in screen pixels (the window is w × h screen
    /// pixels); 0 × 0 renders at the full size. The picture is scaled up to fill the window.
    static void setRenderResolution(int width, int height);
    static int renderWidth();
    static int renderHeight();

    /// The most drawable pixels per pixel of the window's own size (RenderContext::logicalWidth) the
    /// 3D scene is rendered with (0: no limit). On a high-density display 1 renders the scene at the
    /// window's size and scales it up; the UI is drawn at the full density either way.
    static void setMaxPixelDensity(float density);
    static float maxPixelDensity();

    /// Changes whenever a setting changes (the backend re-applies what depends on them).
    static uint64_t version();
    /// Back to the defaults: no anti-aliasing or smoothing, per-texture filtering, full resolution.
    static void reset();
};

}  // namespace te
