#pragma once
// The settings screen's link buttons (support mail, website, rating page, three social networks) and
// the saved counters of sessions and games that the rating prompts read.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tessera {

class UI_Links : public te::Component {
public:
    static UI_Links* instance;
    /// Sessions since install; saved under "global_Session_Count".
    static int global_Session_Count;
    /// Games since install; saved under "global_gameplay_Count"; -2 once the rating check ran.
    static int global_gameplay_Count;
    /// Games in this session; not saved.
    static int local_gameplay_Count;

    std::string supportMail = "support@tessera.invalid";  ///< scene data
    bool isSesssionDone = false;
    float LEVEL_LOAD_TIME = 0;
    /// Set at every pause and resume: another app (a social app, a browser) took over.
    bool leftApp = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void SendFeedBackMail();
    void NonGamePlay_Setting_website_Click();
    void NonGamePlay_MainMenu_info_Rate_Click();
    void Facebook_Click();
    void Instagram_Click();
    void Twitter_Click();
    void CheckForRating();
    /// Counts one game.
    void GameOver();
    void Show_Native_Rating() {}

    /// Form encoding of a URL component (spaces as "+"), then every "+" as "%20".
    static std::string MyEscapeURL(std::string_view text);

private:
    enum Network { kFacebook, kInstagram, kTwitter, kNetworks };
    void openSocial(Network n, const std::string& appLink, const std::string& webLink);
    te::Routine OpenSocial(std::string appLink, std::string webLink);
    void save();
    te::RoutineId m_open[kNetworks];
};

}  // namespace tessera
