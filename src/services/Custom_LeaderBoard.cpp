/*
 * Keeps the sign-in state for the games service and uses it to guard the leaderboard and score
 * calls. SignIn is started by Awake, after a short delay, if an earlier sign-in was saved, and by
 * the leaderboard button. Its callback updates the static state first and then runs the caller's
 * continuation, which for the button ends the busy indicator and raises onButtonSignIn.
 */
#include "services/Custom_LeaderBoard.h"

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/PlayerGames.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/NativeDialogs.h"
#include "services/Custom_ID.h"

namespace tessera {

Custom_LeaderBoard* Custom_LeaderBoard::_instance = nullptr;
int Custom_LeaderBoard::androidLoginStatus = 0;
bool Custom_LeaderBoard::isAndroidLoggedIN = false;
te::Event<bool> Custom_LeaderBoard::onButtonSignIn;

namespace {
// True from the button press until its sign-in answers; the automatic sign-in from Awake leaves it
// false.
bool s_buttonSignInPending = false;

te::StaticReset s_reset([] {
    Custom_LeaderBoard::_instance = nullptr;
    Custom_LeaderBoard::androidLoginStatus = 0;
    Custom_LeaderBoard::isAndroidLoggedIN = false;
    Custom_LeaderBoard::onButtonSignIn.clear();
    s_buttonSignInPending = false;
});
}  // namespace

void Custom_LeaderBoard::Awake() {
    _instance = this;
    androidLoginStatus = te::PlayerPrefs::getInt("androidLoginStatus", 0);
    if (androidLoginStatus == 1) {
        invoke("SignIn", 0.5f, [] {
            // The network is checked when the delay ends, not when it is scheduled. If it is down
            // at that moment, this launch makes no second automatic attempt.
            if (te::AppInfo::isReachable()) SignIn();
        });
    }
}

void Custom_LeaderBoard::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Custom_LeaderBoard::SignIn(std::function<void(bool)> then) {
    te::PlayerGames::current().signIn([then = std::move(then)](bool ok) {
        if (ok) {
            androidLoginStatus = 1;
            te::PlayerPrefs::setInt("androidLoginStatus", 1);
            isAndroidLoggedIN = true;
            te::Log::debug("Login sucess");
        } else {
            // Only the session state is cleared. The saved 1 from an earlier success stays, so the
            // next launch tries again.
            isAndroidLoggedIN = false;
            te::Log::debug("Login failed");
        }
        if (then) then(ok);
    });
}

bool Custom_LeaderBoard::isButtonSignInPending() {
    return s_buttonSignInPending;
}

void Custom_LeaderBoard::ShowLeaderBoard() {
    if (isAndroidLoggedIN) {
        te::PlayerGames::current().showLeaderboard(Custom_ID::GetLevelLeaderBoardName());
        return;
    }
    // The player presses again once signed in; until the answer the busy indicator says it is on
    // its way (and keeps a second press from starting another).
    if (s_buttonSignInPending) return;
    s_buttonSignInPending = true;
    te::NativeDialogs::showBusyIndicator();
    SignIn([](bool ok) {
        // Cleared before the event is raised, so a listener that calls ShowLeaderBoard is not
        // turned away as a second press.
        s_buttonSignInPending = false;
        te::NativeDialogs::hideBusyIndicator();
        onButtonSignIn(ok);
    });
}

void Custom_LeaderBoard::PostScore(const std::string& leaderboardID, int Score) {
    if (!te::AppInfo::isReachable() || !isAndroidLoggedIN) return;
    te::PlayerGames::current().reportScore(leaderboardID, Score);
}

}  // namespace tessera
