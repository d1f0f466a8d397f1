/*
 * Runs UI_Links inside small scenes and checks what it leaves in two places outside itself: the
 * saved PlayerPrefs and the list of URLs recorded by AppInfo. Both outlive a SceneRunner, so the
 * tests clear them before reading them. A launch is played by building a new runner with a new
 * component.
 */
#include "ui/UI_Links.h"

#include <gtest/gtest.h>

#include "app/scene/FloorLinks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/AppInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/Custom_ID.h"

using namespace tessera;

TEST(UI_Links, SessionAndGameCountersAcrossLaunches) {
    te::PlayerPrefs::deleteAll();
    {
        te::SceneRunner r;
        r.scene().createObject("links").addComponent<UI_Links>();
        r.step();
        // The fallback -9 differs from each expected count, so a key that was never written fails
        // the check.
        EXPECT_EQ(te::PlayerPrefs::getInt("global_Session_Count", -9), 1);
        EXPECT_EQ(te::PlayerPrefs::getInt("global_gameplay_Count", -9), 1);
        UI_Links::instance->GameOver();
        EXPECT_EQ(UI_Links::local_gameplay_Count, 2);
        // The saved count drops from 1 to -2 here. The next launch adds one to it, hence the -1
        // below.
        UI_Links::instance->CheckForRating();
        EXPECT_EQ(te::PlayerPrefs::getInt("global_gameplay_Count", -9), -2);
        EXPECT_TRUE(UI_Links::instance->isSesssionDone);
    }
    // The first runner ended with the block above, so this one acts as a second launch that shares
    // only saved values and statics.
    te::SceneRunner r;
    r.scene().createObject("links").addComponent<UI_Links>();
    r.step();
    EXPECT_EQ(te::PlayerPrefs::getInt("global_Session_Count", -9), 2);
    EXPECT_EQ(te::PlayerPrefs::getInt("global_gameplay_Count", -9), -1);
    EXPECT_EQ(UI_Links::local_gameplay_Count, 1) << "not saved: starts again each session";
}

TEST(UI_Links, SocialLinkFallsBackToTheWebOnlyWhenNoAppTookOver) {
    te::AppInfo::setRecordOnly(true);
    Custom_ID::facebook_AppLink = "fb://page/1";
    Custom_ID::facebook_WebLink = "https://facebook.example/1";
    te::SceneRunner r(0.02f);
    tessera::FloorLinks::connect();
    auto& links = r.scene().createObject("links").addComponent<UI_Links>();
    r.step();
    // Cleared after start-up, so that the list holds only what the click opens.
    te::AppInfo::clearOpenedURLs();
    links.Facebook_Click();
    r.runFor(0.15f);
    EXPECT_EQ(te::AppInfo::openedURLs(),
              (std::vector<std::string>{"fb://page/1", "https://facebook.example/1"}));

    te::AppInfo::clearOpenedURLs();
    links.Facebook_Click();
    // One frame passes between the click and the pause, while the web link is still waiting its
    // turn.
    r.step();
    r.scene().applicationPause(true);  // the network's app opened
    r.scene().applicationPause(false);
    r.runFor(0.15f);
    EXPECT_EQ(te::AppInfo::openedURLs(), (std::vector<std::string>{"fb://page/1"}));
}

TEST(UI_Links, FeedbackMailIsEscaped) {
    te::AppInfo::setRecordOnly(true);
    te::AppInfo::clearOpenedURLs();
    te::SceneRunner r;
    auto& links = r.scene().createObject("links").addComponent<UI_Links>();
    links.supportMail = "help@example.org";
    links.SendFeedBackMail();
    EXPECT_EQ(te::AppInfo::openedURLs().back(), "mailto:help@example.org?subject=Pavlet%20FeedBack&body=");
    // The space becomes %20 and not a plus, the real plus becomes %2B, and é is escaped as its two
    // UTF-8 bytes, C3 and A9.
    EXPECT_EQ(UI_Links::MyEscapeURL("a+b c/é"), "a%2Bb%20c%2F%C3%A9");
}
