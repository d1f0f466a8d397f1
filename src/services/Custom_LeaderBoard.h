#pragma once
// Signs the player in to the games service, shows its leaderboard and reports the level number
// after every completed level. A player who never signed in is only asked from the button.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tessera {

class Custom_LeaderBoard : public te::Component {
public:
    static Custom_LeaderBoard* _instance;
    /// 1 once the player has signed in successfully at least once (saved).
    static int androidLoginStatus;
    /// Signed in during this session.
    static bool isAndroidLoggedIN;

    /// The answer to a sign-in the button started (true: signed in). The board itself opens on the
    /// next press, so this is what tells the player the press did something.
    static te::Event<bool> onButtonSignIn;

    /// The leaderboard button: shows the leaderboard when signed in, otherwise starts the sign-in
    /// behind the busy indicator and raises onButtonSignIn with its answer.
    static void ShowLeaderBoard();
    /// Reports Score when online and signed in; nothing is queued otherwise.
    static void PostScore(const std::string& leaderboardID, int Score);
    /// Signs in; `then(success)` (may be empty) runs after the state is updated.
    static void SignIn(std::function<void(bool)> then = {});
    /// A sign-in started by the button has not answered yet.
    static bool isButtonSignInPending();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tessera
