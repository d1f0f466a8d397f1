#pragma once
// The cross-promotion unit: a promotional rectangle advertising other games, placed in percent of
// the screen with a rotation, and a promotional interstitial. The UI layer draws what rect() and
// interstitialShowing() say; the game only places and hides.
#include <optional>

#include "engine/core/SceneSystem.h"
#include "engine/platform/CrossPromoUnit.h"

namespace te {

class Scene;

class CrossPromo : public SceneSystem, public CrossPromoUnit {
public:
    explicit CrossPromo(Scene& scene);
    void initialize() override { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    /// Shows (or moves) the rectangle; ignored before initialisation.
    void showRect(Rect r) override;
    void hideRect() override { m_rect.reset(); }
    const std::optional<Rect>& rect() const { return m_rect; }
    /// How many times the rectangle was shown (tests).
    int rectShows() const { return m_rectShows; }

    /// Loads the promotional interstitial and shows it once loaded (at once: the unit is local).
    void loadAndShowInterstitial() override;
    bool interstitialShowing() const { return m_interstitial; }
    /// Its close button.
    void closeInterstitial() { m_interstitial = false; }
    int interstitialsShown() const { return m_interstitialsShown; }

private:
    bool m_initialized = false;
    std::optional<Rect> m_rect;
    int m_rectShows = 0;
    bool m_interstitial = false;
    int m_interstitialsShown = 0;
};

}  // namespace te
