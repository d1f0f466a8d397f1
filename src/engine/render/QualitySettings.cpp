/*
 * Keeps the process-wide rendering quality settings in one file-local state. Each setter first
 * brings its value into a valid form, returns if nothing changes, and otherwise stores it and
 * raises the version, so a reader can compare versions instead of every setting.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/StaticRegistry.h"

namespace te {

namespace {

struct State {
    int samples = 0;
    bool smoothing = false;
    float density = 0;
    AnisotropicFiltering aniso = AnisotropicFiltering::Enable;
    int width = 0, height = 0;
    uint64_t version = 1;
};
State g;

// A new scene starts with the defaults, as a new launch would.
StaticReset s_reset([] { QualitySettings::reset(); });

}  // namespace

int QualitySettings::antiAliasing() { return g.samples; }

void QualitySettings::setAntiAliasing(int samples) {
    // Rounds down to a supported count: 6 gives 4, 1 or a negative gives 0, 16 gives 8. Comparing
    // afterwards means asking for 5 while 4 is set changes nothing.
    const int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    if (s == g.samples) return;
    g.samples = s;
    ++g.version;
}

bool QualitySettings::edgeSmoothing() { return g.smoothing; }

void QualitySettings::setEdgeSmoothing(bool on) {
    if (on == g.smoothing) return;
    g.smoothing = on;
    ++g.version;
}

AnisotropicFiltering QualitySettings::anisotropicFiltering() { return g.aniso; }

void QualitySettings::setAnisotropicFiltering(AnisotropicFiltering mode) {
    if (mode == g.aniso) return;
    g.aniso = mode;
    ++g.version;
}

int QualitySettings::anisotropyFor(int textureLevel) {
    switch (g.aniso) {
        case AnisotropicFiltering::Disable: return 1;
        case AnisotropicFiltering::Enable: return std::clamp(textureLevel, 1, 16);
        // Forcing lifts low levels to 9: a texture at 1 gets 9, one at 12 keeps 12.
        case AnisotropicFiltering::ForceEnable: return std::clamp(textureLevel, 9, 16);
    }
    return 1;
}

void QualitySettings::setRenderResolution(int width, int height) {
    // One negative side clears both, so (-1, 720) is stored as 0x0.
    if (width < 0 || height < 0) width = height = 0;
    if (width == g.width && height == g.height) return;
    g.width = width;
    g.height = height;
    ++g.version;
}

void QualitySettings::setMaxPixelDensity(float density) {
    // Written as a negation so that NaN also becomes 0; NaN never equals itself and would raise
    // the version on every call.
    if (!(density > 0)) density = 0;
    if (density == g.density) return;
    g.density = density;
    ++g.version;
}

float QualitySettings::maxPixelDensity() { return g.density; }

int QualitySettings::renderWidth() { return g.width; }
int QualitySettings::renderHeight() { return g.height; }
uint64_t QualitySettings::version() { return g.version; }

void QualitySettings::reset() {
    // The version survives the reset and moves on, say from 5 to 6. Starting again at 1 could
    // repeat a number a reader has already seen and hide the change.
    const uint64_t v = g.version;
    g = State{};
    g.version = v + 1;
}

}  // namespace te
