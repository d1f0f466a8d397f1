/*
 * Clicks buttons wired to the two link components and compares the URLs recorded by AppInfo, in
 * order, with those expected. Record mode is switched on first, and the list is cleared before
 * each click because it is shared by all tests. Time matters only for openURL_Global, whose second
 * link waits.
 */
#include "ui/openURL.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"
#include "ui/openURL_Global.h"

using namespace tessera;

namespace {
std::vector<std::string> opened() {
    return te::AppInfo::openedURLs();
}
}  // namespace

TEST(openURL, AClickOpensTheTrimmedLinkAndAnEmptyOneNothing) {
    te::AppInfo::setRecordOnly(true);
    te::SceneRunner r;
    struct Case {
        const char* url;
        std::vector<std::string> opens;
    };
    // Spaces and the line break around a link are cut off. A link made only of spaces is empty
    // after that and counts as no link.
    for (const Case& c : {Case{"  https://example.org/privacy \n", {"https://example.org/privacy"}},
                          Case{"   ", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.url);
        te::AppInfo::clearOpenedURLs();
        auto& go = r.scene().createObject("link");
        // Inactive until URL and button are assigned, so the component finds both when it starts.
        go.setActive(false);
        auto& b = go.addComponent<te::Button>();
        auto& link = go.addComponent<openURL>();
        link.URL = c.url;
        link.button = &b;
        go.setActive(true);
        b.click();
        EXPECT_EQ(opened(), c.opens);
    }
}

// The app link first; the web link 0.1 s later unless the app took over (the game was paused).
TEST(openURL_Global, TheWebLinkFollowsOnlyWhenNoAppTookOver) {
    te::AppInfo::setRecordOnly(true);
    te::SceneRunner r(0.02f);
    auto& go = r.scene().createObject("social");
    auto& b = go.addComponent<te::Button>();
    auto& link = go.addComponent<openURL_Global>();
    link.Android_URL = " fb://page/1 ";
    link.Web_URL = "https://facebook.example/1\t";
    // A value that must not turn up in the record, which shows that the iOS link is left alone
    // here.
    link.iOS_URL = "ios-only://never";
    link.button = &b;
    r.step();

    te::AppInfo::clearOpenedURLs();
    b.click();
    EXPECT_EQ(opened(), std::vector<std::string>{"fb://page/1"});
    // Two runs of 0.06 s surround the 0.1 s wait: at 0.06 s only the app link is there, at 0.12 s
    // the web link has followed.
    r.runFor(0.06f);
    EXPECT_EQ(opened().size(), 1u) << "not before 0.1 s";
    r.runFor(0.06f);
    EXPECT_EQ(opened(), (std::vector<std::string>{"fb://page/1", "https://facebook.example/1"}));

    te::AppInfo::clearOpenedURLs();
    b.click();
    r.step();
    r.scene().applicationPause(true);  // the app opened
    r.scene().applicationPause(false);
    // Runs well past the 0.1 s wait, so a web link that was only late would still be caught.
    r.runFor(0.2f);
    EXPECT_EQ(opened(), std::vector<std::string>{"fb://page/1"});
    EXPECT_FALSE(link.leftApp) << "reset for the next click";

    // A second click within the wait starts the sequence afresh: one web link, not two.
    te::AppInfo::clearOpenedURLs();
    b.click();
    r.runFor(0.05f);
    // The first click's web link would be due 0.05 s from now and the second's 0.1 s from now. The
    // run of 0.2 s covers both, so a wait that was not cancelled would add a fourth entry.
    b.click();
    r.runFor(0.2f);
    EXPECT_EQ(opened(), (std::vector<std::string>{"fb://page/1", "fb://page/1", "https://facebook.example/1"}));
}
