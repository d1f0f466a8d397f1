/*
 * Opens the targets of the link buttons and keeps the session and game counters. Start loads the
 * saved counters, adds this session and saves, then GameOver adds a game and saves again. For
 * social links, openSocial starts a coroutine that tries the app link first and opens the web page
 * only if OnApplicationPause has not set leftApp meanwhile.
 */
#include "ui/UI_Links.h"

#include <cctype>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/AppInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/LinkAddresses.h"

namespace tessera {

UI_Links* UI_Links::instance = nullptr;
int UI_Links::global_Session_Count = 0;
int UI_Links::global_gameplay_Count = 0;
int UI_Links::local_gameplay_Count = 0;

namespace {
te::StaticReset s_reset([] {
    UI_Links::instance = nullptr;
    UI_Links::global_Session_Count = 0;
    UI_Links::global_gameplay_Count = 0;
    UI_Links::local_gameplay_Count = 0;
});
}  // namespace

std::string UI_Links::MyEscapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned: a negative char would be invalid for isalnum and would index
    // outside hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";  // form encoding gives "+", which is then replaced
        } else {
            // Two hex digits per byte: "&" is 0x26 and becomes "%26"; a multi-byte UTF-8 character
            // gives one such group for each byte.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void UI_Links::Awake() {
    instance = this;
    LEVEL_LOAD_TIME = te::Time::time();
}

void UI_Links::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Links::Start() {
    // Loading comes first because save() writes both counters, and a save before this would
    // replace the stored values. With 4 sessions and 20 games stored, Start leaves 5 and 21.
    global_Session_Count = te::PlayerPrefs::getInt("global_Session_Count", 0);
    global_gameplay_Count = te::PlayerPrefs::getInt("global_gameplay_Count", 0);
    global_Session_Count += 1;
    save();
    // The start of a session also counts as one game.
    GameOver();
}

void UI_Links::save() {
    te::PlayerPrefs::setInt("global_Session_Count", global_Session_Count);
    te::PlayerPrefs::setInt("global_gameplay_Count", global_gameplay_Count);
}

void UI_Links::OnApplicationPause(bool) {
    leftApp = true;
}

void UI_Links::SendFeedBackMail() {
    te::AppInfo::openURL("mailto:" + supportMail + "?subject=" + MyEscapeURL("Pavlet FeedBack") +
                         "&body=" + MyEscapeURL(""));
}

void UI_Links::NonGamePlay_Setting_website_Click() {
    te::AppInfo::openURL(LinkAddresses::Get().ios_StoreLink);
}
void UI_Links::NonGamePlay_MainMenu_info_Rate_Click() {
    te::AppInfo::openURL(LinkAddresses::Get().android_RatingLink);
}
void UI_Links::Facebook_Click() {
    const LinkAddresses links = LinkAddresses::Get();
    openSocial(kFacebook, links.facebook_AppLink, links.facebook_WebLink);
}
void UI_Links::Instagram_Click() {
    const LinkAddresses links = LinkAddresses::Get();
    openSocial(kInstagram, links.instagram_AppLink, links.instagram_WebLink);
}
void UI_Links::Twitter_Click() {
    const LinkAddresses links = LinkAddresses::Get();
    openSocial(kTwitter, links.twitter_AppLink, links.twitter_WebLink);
}

void UI_Links::openSocial(Network n, const std::string& appLink, const std::string& webLink) {
    // Cleared first, since an earlier pause or resume leaves it true and would suppress the web
    // page.
    leftApp = false;
    // A second click on the same network replaces the waiting routine, so the web page is not
    // opened twice.
    if (m_open[n]) stopRoutine(m_open[n]);
    m_open[n] = startRoutine(OpenSocial(appLink, webLink));
}

// The links are taken by value because the coroutine outlives the click handler that owns the
// originals.
te::Routine UI_Links::OpenSocial(std::string appLink, std::string webLink) {
    te::AppInfo::openURL(appLink);
    co_await te::wait(0.1f);
    // A pause within that time means the network's app took over: no web page as well.
    if (leftApp) {
        leftApp = false;
        co_return;
    }
    te::AppInfo::openURL(webLink);
}

void UI_Links::CheckForRating() {
    // Later games count on from here: -1, 0, 1.
    global_gameplay_Count = -2;
    save();
    isSesssionDone = true;
}

void UI_Links::GameOver() {
    global_gameplay_Count += 1;
    local_gameplay_Count += 1;
    save();
}

}  // namespace tessera
