#pragma once
// Signs the player in to the games service, shows its leaderboard and reports the level number
// after every completed level. A player who never signed in is only asked from the button.
#include <string>

#include "engine/core/Component.h"

namespace tessera {

class Custom_LeaderBoard : public te::Component {
public:
    static Custom_LeaderBoard* _instance;
    /// 1 once the player has signed in successfully at least once (saved).
    static int androidLoginStatus;
    /// Signed in during this session.
    static bool isAndroidLoggedIN;

    /// The leaderboard button: shows the leaderboard when signed in, otherwise starts the sign-in.
    static void ShowLeaderBoard();
    /// Reports Score when online and signed in; nothing is queued otherwise.
    static void PostScore(const std::string& leaderboardID, int Score);
    static void SignIn();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tessera
