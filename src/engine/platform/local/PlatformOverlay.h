#pragma once
// Draws what the platform layers show over the game, with our own UI widgets: the full-screen ad
// placeholder with its countdown and close button, the banner bar, the leaderboard, the banner of
// a delivered notification, and the cross-promotion rectangle and interstitial. It only mirrors
// the layers' state each frame; the logic stays in the layers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {

class GameObject;
class Text;
class RectTransform;

class PlatformOverlay : public Component {
public:
    /// Draw order of the overlay's canvas: above the game's screens, below the native dialogs.
    int sortOrder = 900;
    /// Rows of the leaderboard.
    int leaderboardRows = 10;
    /// What the stand-ins say; the game sets them in the player's language before Awake.
    struct Texts {
        std::string advertisement = "Advertisement";
        std::string rewardedVideo = "Rewarded video";
        std::string rewardReceived = "Reward received";
        std::string leaderboard = "Leaderboard";
        std::string noScores = "No scores yet";
        std::string close = "Close";
        std::string moreGames = "More games";
        std::string tryOtherGames = "Try our other games!";
    } texts;

    void Awake() override;
    void LateUpdate() override;

private:
    GameObject& panel(GameObject& parent, const char* name);
    Text& label(GameObject& parent, const char* name, float size);
    void syncAd();
    void syncLeaderboard();
    void syncNotification();
    void syncCrossPromo();

    Ref<GameObject> m_ad, m_banner, m_board, m_note, m_promo, m_promoAd;
    Ref<Text> m_adTitle, m_adCountdown, m_boardText, m_noteText;
    std::string m_boardShownFor;
};

}  // namespace te
