/*
 * Follows the rating prompt from the saved check counter to the player's answer. `Rating` builds a
 * scene with the window, the menu button and the stars, starting from a chosen counter and network
 * state. Tests drive it through the static `instace`, then read the counter, the stored
 * preference, the visible objects and the URLs it asked to open. The counter also holds the
 * answer: it jumps to -100 after a low rating and -1000 after a high one, and a negative value
 * keeps the window shut.
 */
#include "ui/Custom_Android_Rating.h"

#include <gtest/gtest.h>

#include "app/scene/FloorLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/AppInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Custom_ID.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

// The rating component with its window, the menu's rate button, five stars and the submit label.
struct Rating {
    te::SceneRunner runner;
    Custom_Android_Rating* rating = nullptr;
    te::GameObject* window = nullptr;
    te::GameObject* rateBtn = nullptr;

    // A `savedCounter` of 0 writes no key at all, so it stands for a fresh install. Reachability
    // is pinned so that no result depends on the real network.
    explicit Rating(int savedCounter = 0, bool online = true) {
        tessera::FloorLinks::connect();
        te::PlayerPrefs::deleteAll();
        if (savedCounter != 0) te::PlayerPrefs::setInt("ratingCounter", savedCounter);
        te::AppInfo::pinReachable(online);
        te::AppInfo::setRecordOnly(true);
        te::AppInfo::clearOpenedURLs();
        te::Scene& s = runner.scene();
        window = &s.createObject("RatingWindow");
        window->setActive(false);
        auto& ev = window->addComponent<Velo_Events>();
        // Closing the window takes this long, which is why tests run 0.2 s before expecting it to
        // be hidden.
        ev.disableTime = 0.1f;
        rateBtn = &s.createObject("rateButton");
        auto& go = s.createObject("rating");
        // Inactive until wired: the component decides on the menu button when it wakes, so the
        // saved counter and the references must be there first.
        go.setActive(false);
        rating = &go.addComponent<Custom_Android_Rating>();
        rating->velo_window = &ev;
        rating->mainMenuRateBtn = rateBtn;
        rating->supportMail = "help@example.org";
        for (int i = 0; i < 5; ++i) rating->stars.emplace_back(&s.createObject("star").addComponent<te::Image>());
        rating->submitLbl = &s.createObject("submit").addComponent<te::Text>();
        go.setActive(true);
        runner.step();
    }
    // The pin is process-wide and would otherwise carry over into later tests.
    ~Rating() { te::AppInfo::pinReachable(std::nullopt); }
    bool open() const { return window->activeSelf(); }
    // Hides the window directly, without giving an answer, so the counter keeps its value and the
    // next check can open it again.
    void close() {
        window->setActive(false);
    }
};

}  // namespace

TEST(Custom_Android_Rating, TheMenuButtonAtCreationFollowsTheSavedCounter) {
    struct Case {
        int saved;
        bool shown;
    };
    // At creation the button needs a saved counter of 10, while a counted check already shows it
    // at 6, as the table in the next test has it.
    for (Case c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{-100, false}}) {
        SCOPED_TRACE(c.saved);
        Rating r(c.saved);
        EXPECT_EQ(Custom_Android_Rating::ratingCounter, c.saved);
        EXPECT_EQ(r.rateBtn->activeSelf(), c.shown);
    }
}

// What each kind of check does from a given counter: the counter after it, the rate button, and
// whether the window opens.
TEST(Custom_Android_Rating, CheckRulesTable) {
    // `saved` is the counter before the check and `after` the one expected once it has run.
    struct Case {
        const char* name;
        int saved;
        bool isDirect;
        bool online;
        int after;
        bool button;
        bool opens;
    };
    const Case cases[] = {
        {"a reset counts", 0, false, true, 1, false, false},
        {"the button from the sixth check", 5, false, true, 6, true, false},
        {"the window from the twentieth", 19, false, true, 20, true, true},
        {"and every check after it", 24, false, true, 25, true, true},
        {"but not offline", 19, false, false, 20, true, false},
        {"a direct check opens at once and counts nothing", 3, true, true, 3, false, true},
        {"a direct check opens offline too", 3, true, false, 3, false, true},
        {"rated low: counts on, never opens", -100, false, true, -99, false, false},
        {"rated low: a direct check only counts", -100, true, true, -99, false, false},
        {"rated high: counts on", -1000, true, true, -999, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rating r(c.saved, c.online);
        // For example, a saved 19 becomes 20 and opens the window online; offline it still becomes
        // 20 and shows the button, but the window stays shut.
        Custom_Android_Rating::instace->CheckForRating(c.isDirect);
        EXPECT_EQ(Custom_Android_Rating::ratingCounter, c.after);
        EXPECT_EQ(te::PlayerPrefs::getInt("ratingCounter", 12345), c.after) << "every counted check is saved";
        // For a direct check from a counter of zero or more the button is left unchecked, so
        // `button` in those two rows has no effect.
        if (!c.isDirect || c.saved < 0) EXPECT_EQ(r.rateBtn->activeSelf(), c.button);
        EXPECT_EQ(r.open(), c.opens);
        // An opening window starts with no star chosen.
        if (c.opens) EXPECT_EQ(Custom_Android_Rating::ActiveRating, 0);
    }
}

// Level resets with a network: the window opens at every check from the 20th until the player
// answers; "not now" starts the count again, so it comes back 20 checks later.
TEST(Custom_Android_Rating, NotNowBringsTheWindowBackTwentyChecksLater) {
    Rating r;
    int opened = 0, firstAt = 0, againAt = 0;
    // "Not now" at check 20 sets the counter to 0, so check 40 brings it to 20 again. From there
    // it opens at 40, 41, 42, 43, 44 and 45, six times on top of the first.
    for (int check = 1; check <= 45; ++check) {
        Custom_Android_Rating::instace->CheckForRating(false);
        if (r.open()) {
            ++opened;
            if (!firstAt) {
                firstAt = check;
                EXPECT_TRUE(r.rateBtn->activeSelf());
                Custom_Android_Rating::instace->NotNow_Click();
                r.runner.runFor(0.2f);
                EXPECT_FALSE(r.open());
                EXPECT_FALSE(r.rateBtn->activeSelf());
                EXPECT_EQ(te::PlayerPrefs::getInt("ratingCounter", -1), 0);
            } else if (!againAt) {
                againAt = check;
            }
            // Without this the window would stay up and be counted at later checks even if they
            // had not opened it.
            r.close();
        }
    }
    EXPECT_EQ(firstAt, 20);
    EXPECT_EQ(againAt, 40);
    EXPECT_EQ(opened, 1 + 6) << "from check 40 on it opens at every one (40 to 45)";
}

TEST(Custom_Android_Rating, StarsSubmitAndWhereTheLinksGo) {
    Custom_ID::android_RatingLink = "market://details?id=org.example.tessera";
    // A null `link` marks the case where submitting must change nothing; the counter then stays at
    // the starting 5.
    struct Case {
        int stars;
        int counter;
        const char* link;
    };
    const char* mail =
        "mailto:help@example.org?subject=Pavlet%20Issues&body=Tell%20us%20what%20you%20didn%27t%20like%20%20";
    for (Case c : {Case{0, 5, nullptr}, Case{1, -100, mail}, Case{3, -100, mail},
                   Case{4, -1000, "market://details?id=org.example.tessera"},
                   Case{5, -1000, "market://details?id=org.example.tessera"}}) {
        SCOPED_TRACE(c.stars);
        // A direct check opens the window without counting, so the counter is still 5 when the
        // answer comes in.
        Rating r(5);
        auto* rt = Custom_Android_Rating::instace;
        rt->CheckForRating(true);
        ASSERT_TRUE(r.open());
        EXPECT_EQ(rt->submitLbl->color, rt->deActiveStarColor);
        // `StarClick` counts from one but `stars` is indexed from zero: a click on 3 lights
        // indexes 0, 1 and 2 and leaves 3 and 4 dark.
        if (c.stars > 0) rt->StarClick(c.stars);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rt->stars[static_cast<size_t>(i)]->color,
                      i < c.stars ? rt->activeStarColor : rt->deActiveStarColor);
        rt->Submit_Click();
        r.runner.runFor(0.2f);
        EXPECT_EQ(Custom_Android_Rating::ratingCounter, c.counter);
        if (!c.link) {
            EXPECT_TRUE(r.open()) << "submitting with no star chosen does nothing";
            EXPECT_TRUE(te::AppInfo::openedURLs().empty());
            continue;
        }
        // One and three stars lead to the support mail and -100, four and five to the store link
        // and -1000. The answer is saved as well, so it holds after a restart.
        EXPECT_EQ(te::PlayerPrefs::getInt("ratingCounter", 0), c.counter);
        EXPECT_EQ(te::AppInfo::openedURLs(), std::vector<std::string>{c.link});
        EXPECT_FALSE(r.open());
        EXPECT_FALSE(r.rateBtn->activeSelf());
        // Rated: later checks only count on, and the window stays shut.
        for (int i = 0; i < 30; ++i) rt->CheckForRating(i % 10 == 0);
        // Every tenth of the 30 checks is a direct one, and those count too once the player has
        // rated: -100 becomes -70. The counter is still negative, so nothing opens.
        EXPECT_EQ(Custom_Android_Rating::ratingCounter, c.counter + 30);
        EXPECT_FALSE(r.open());
    }
}

TEST(Custom_Android_Rating, AReopenedWindowShowsNoStarsChosen) {
    Rating r;
    auto* rt = Custom_Android_Rating::instace;
    rt->CheckForRating(true);
    rt->StarClick(4);
    // Closed with four stars lit and nothing submitted; the reset must come from opening the
    // window again, not from an answer.
    r.close();
    rt->CheckForRating(true);
    EXPECT_EQ(Custom_Android_Rating::ActiveRating, 0);
    for (auto& s : rt->stars) EXPECT_EQ(s->color, rt->deActiveStarColor);
}
