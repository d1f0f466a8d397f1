#pragma once
// What the game's leaderboard layer asks of a games service: sign the player in, show a
// leaderboard, post a score. src/app installs the implementation; until then sign-in fails and
// nothing is shown or posted (a scene built without the app).
#include <cstdint>
#include <functional>
#include <string>

namespace te {

class PlayerGames {
public:
    virtual ~PlayerGames() = default;

    /// The service the game uses: the installed one, else one where sign-in fails.
    static PlayerGames& current();
    /// Makes `find` the way current() reaches the service; null goes back to one where sign-in fails.
    static void install(PlayerGames& (*find)());

    /// Authenticates the local player; `done(success)` runs on the main thread in a later frame.
    virtual void signIn(std::function<void(bool)> done) = 0;
    /// Requests to show the leaderboard screen.
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    /// Records a score for the signed-in player; `done(success)` runs later.
    virtual void reportScore(const std::string& leaderboard, int64_t score,
                             std::function<void(bool)> done = {}) = 0;
};

}  // namespace te
