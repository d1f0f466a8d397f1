#pragma once
// Service identifiers and links (configuration of our own, from the services data file).
#include <string>

namespace tessera {

class Custom_ID {
public:
    static std::string android_Level_LeaderboardID;  ///< the level leaderboard with the games service
    static std::string ios_StoreLink;                ///< the studio's website
    static std::string android_RatingLink;           ///< this game's page in the store app
    static std::string privacyPolicyLink;            ///< the privacy policy the consent dialog points to
    static std::string facebook_AppLink, facebook_WebLink;
    static std::string instagram_AppLink, instagram_WebLink;
    static std::string twitter_AppLink, twitter_WebLink;

    static std::string GetLevelLeaderBoardName() { return android_Level_LeaderboardID; }
};

}  // namespace tessera
