/*
 * Keeps the state of a promotional rectangle and an interstitial, with a counter for each; show
 * requests change nothing until initialize() has been called.
 */
#include "engine/platform/local/CrossPromo.h"

#include "engine/core/Log.h"

namespace te {

CrossPromo::CrossPromo(Scene&) {}

void CrossPromo::showRect(Rect r) {
    if (!m_initialized) {
        Log::warning("cross-promotion: show before initialisation ignored");
        return;
    }
    m_rect = r;
    ++m_rectShows;
}

void CrossPromo::loadAndShowInterstitial() {
    if (!m_initialized) return;
    m_interstitial = true;
    ++m_interstitialsShown;
}

}  // namespace te
