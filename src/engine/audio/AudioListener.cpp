/*
 * Keeps one volume for the whole process and returns it to 1 on reset.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticRegistry.h"

namespace te {

namespace {
float g_volume = 1.0f;
StaticReset s_reset([] { g_volume = 1.0f; });
}  // namespace

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::setVolume(float v) {
    // std::clamp would let NaN through.
    if (std::isnan(v)) return;
    g_volume = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace te
