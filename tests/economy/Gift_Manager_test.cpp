/*
 * Starts a Gift_Manager with gifts due 0, 24 and 72 hours after install and checks which one is
 * picked, what is scheduled and what opening it does. At start the component picks a due gift not
 * yet taken and marks it taken in the store; about 1 s later it schedules notifications for gifts
 * still to come. Due times count from the stored install time, and the pinned clock keeps them
 * exact.
 */
#include "economy/Gift_Manager.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/StoredTime.h"
#include "engine/platform/local/LocalNotifications.h"
#include "engine/ui/Text.h"

using namespace tessera;

namespace {

using economy_test::kStart;
constexpr int64_t kHour = 3'600'000;

struct GiftScene {
    economy_test::ClockAndStore env;
    te::SceneRunner run{0.05f};
    Gift_Manager* gm = nullptr;
    te::Text* number = nullptr;
    std::vector<int> unlocked, opened;
    int selected = 47;

    // The notification centre is shared by all tests, so it is emptied before the component
    // starts.
    GiftScene() {
        te::LocalNotifications::shared().cancelAll();
        te::LocalNotifications::shared().clearDelivered();
        auto& go = run.scene().createObject("gifts");
        go.setActive(false);
        gm = &go.addComponent<Gift_Manager>();
        for (float h : {0.0f, 24.0f, 72.0f}) {
            Gift_Manager::RETENTION_GIFT g;
            g.hours = h;
            // Gives the items 5, 29 and 77, so an unlocked item tells which gift it came from.
            g.giftItem = 5 + static_cast<int>(h);
            g.notificatonMessage = "Gift at " + std::to_string(static_cast<int>(h));
            gm->retention_gift.push_back(g);
        }
        number = &run.scene().createObject("number").addComponent<te::Text>();
        gm->gift_Number = number;
        gm->collection.UnlockCharacter = [this](int i) { unlocked.push_back(i); };
        gm->collection.getSelected = [this] { return selected; };
        gm->collection.setSelected = [this](int i) { selected = i; };
        // Records the selection at the moment the window opens, which shows that the gift was
        // selected then even though the player's own choice is restored later.
        gm->collection.Character_Window_Click = [this](bool) { opened.push_back(selected); };
        go.setActive(true);
        run.runFor(1.1f);  // the notifications are prepared 1 s after start
    }
    ~GiftScene() { te::LocalNotifications::shared().cancelAll(); }
};

TEST(Gift_Manager, FirstLaunchPicksTheFirstGiftAndSchedulesTheOthers) {
    GiftScene t;
    EXPECT_EQ(t.number->text(), "1");
    EXPECT_EQ(Gift_Manager::currentGiftIndex, 0);
    EXPECT_EQ(te::PlayerPrefs::getInt("takenstatus0", 0), 1);  // taken at the pick
    EXPECT_EQ(StoredTime::Read("appInstallTime"), kStart);
    auto pending = te::LocalNotifications::shared().pending();
    ASSERT_EQ(pending.size(), 2u);
    // Ids are gift indexes: the gift at index 0 is already picked, so the first pending one is 1.
    EXPECT_EQ(pending[0].id, 1);
    EXPECT_EQ(pending[0].dueMs, kStart + 24 * kHour);
    EXPECT_EQ(pending[1].dueMs, kStart + 72 * kHour);
    EXPECT_EQ(pending[0].title, "Gorvix");
    EXPECT_EQ(pending[0].message, "Gift at 24 \xF0\x9F\x9A\x97\xF0\x9F\x92\xA8\xF0\x9F\x8E\x81");
    EXPECT_EQ(pending[0].accent, te::Color::FromBytes(87, 227, 255, 255));
    EXPECT_EQ(pending[0].channel, "default");
    // Opening it: unlocked, the window opens on it, the player's choice comes back.
    t.gm->GiftClick();
    t.run.runFor(0.4f);
    EXPECT_EQ(t.unlocked, std::vector<int>{5});
    EXPECT_EQ(t.opened, std::vector<int>{5});
    EXPECT_EQ(t.selected, 47);
}

// Built without GiftScene, which would start at kStart with an empty store. At 30 hours the
// 24-hour gift is due and the first is marked taken, so index 1 is picked and shown as 2.
TEST(Gift_Manager, ALaterLaunchPicksTheNextDueGiftOnly) {
    // What the first launch left: gift 1 picked and never opened.
    te::PlayerPrefs::deleteAll();
    StoredTime::Write("appInstallTime", kStart);
    te::PlayerPrefs::setInt("takenstatus0", 1);
    te::WallClock::pin(kStart + 30 * kHour);
    te::SceneRunner run{0.05f};
    auto& go = run.scene().createObject("gifts");
    go.setActive(false);
    auto& gm = go.addComponent<Gift_Manager>();
    for (float h : {0.0f, 24.0f, 72.0f}) {
        Gift_Manager::RETENTION_GIFT g;
        g.hours = h;
        g.notificatonMessage = "m";
        gm.retention_gift.push_back(g);
    }
    auto& number = run.scene().createObject("number").addComponent<te::Text>();
    gm.gift_Number = &number;
    go.setActive(true);
    run.runFor(1.1f);
    EXPECT_EQ(number.text(), "2");
    EXPECT_EQ(Gift_Manager::currentGiftIndex, 1);
    auto pending = te::LocalNotifications::shared().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 2);
    // Still 72 hours from the install, not from this launch at 30 hours.
    EXPECT_EQ(pending[0].dueMs, kStart + 72 * kHour);
    // No fixture cleans up here, so the shared notifications, clock and store are reset by hand.
    te::LocalNotifications::shared().cancelAll();
    te::WallClock::pin(std::nullopt);
    te::PlayerPrefs::deleteAll();
}

}  // namespace
