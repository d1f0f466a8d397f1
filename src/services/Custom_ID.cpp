#include "services/Custom_ID.h"

namespace tessera {

// Built-in values; the services data file replaces them at start-up. Not reset with a scene: they
// are configuration, not state.
std::string Custom_ID::android_Level_LeaderboardID = "CgkItessera0LvlEAI";
std::string Custom_ID::ios_StoreLink = "https://tessera.example.org";
std::string Custom_ID::android_RatingLink = "market://details?id=org.example.tessera";
std::string Custom_ID::privacyPolicyLink = "https://tessera.example.org/privacy";
std::string Custom_ID::facebook_AppLink = "fb://page/tessera";
std::string Custom_ID::facebook_WebLink = "https://www.facebook.com/tessera";
std::string Custom_ID::instagram_AppLink = "instagram://user?username=tessera";
std::string Custom_ID::instagram_WebLink = "https://www.instagram.com/tessera";
std::string Custom_ID::twitter_AppLink = "twitter://user?screen_name=tessera";
std::string Custom_ID::twitter_WebLink = "https://twitter.com/tessera";

}  // namespace tessera
