#include "services/Custom_LeaderBoard.h"

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/PlayerGames.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/Custom_ID.h"

namespace tessera {

Custom_LeaderBoard* Custom_LeaderBoard::_instance = nullptr;
int Custom_LeaderBoard::androidLoginStatus = 0;
bool Custom_LeaderBoard::isAndroidLoggedIN = false;

namespace {
te::StaticReset s_reset([] {
    Custom_LeaderBoard::_instance = nullptr;
    Custom_LeaderBoard::androidLoginStatus = 0;
    Custom_LeaderBoard::isAndroidLoggedIN = false;
});
}  // namespace

void Custom_LeaderBoard::Awake() {
    _instance = this;
    androidLoginStatus = te::PlayerPrefs::getInt("androidLoginStatus", 0);
    if (androidLoginStatus == 1) {
        invoke("SignIn", 0.5f, [] {
            if (te::AppInfo::isReachable()) SignIn();
        });
    }
}

void Custom_LeaderBoard::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Custom_LeaderBoard::SignIn() {
    te::PlayerGames::current().signIn([](bool ok) {
        if (ok) {
            androidLoginStatus = 1;
            te::PlayerPrefs::setInt("androidLoginStatus", 1);
            isAndroidLoggedIN = true;
            te::Log::debug("Login sucess");
        } else {
            isAndroidLoggedIN = false;
            te::Log::debug("Login failed");
        }
    });
}

void Custom_LeaderBoard::ShowLeaderBoard() {
    if (isAndroidLoggedIN) {
        te::PlayerGames::current().showLeaderboard(Custom_ID::GetLevelLeaderBoardName());
    } else {
        SignIn();  // the player presses again once signed in
    }
}

void Custom_LeaderBoard::PostScore(const std::string& leaderboardID, int Score) {
    if (!te::AppInfo::isReachable() || !isAndroidLoggedIN) return;
    te::PlayerGames::current().reportScore(leaderboardID, Score);
}

}  // namespace tessera
