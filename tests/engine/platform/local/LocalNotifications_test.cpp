/*
 * Checks the store of scheduled notifications and the scene system that shows them as banners when
 * they fall due. Due times are measured on the wall clock, while banners last for scene time, so
 * the tests move the two separately. The store sorts by due time, replaces an entry with the same
 * id and moves shown ones to a delivered list.
 */
#include "engine/platform/local/LocalNotifications.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/platform/WallClock.h"
#include "support/TempDir.h"

namespace {

struct PinnedClock {
    // Fixes the present so that due times can be compared exactly; the destructor lets the clock
    // go again.
    PinnedClock() { te::WallClock::pin(1'000'000'000'000); }
    ~PinnedClock() { te::WallClock::pin(std::nullopt); }
};

te::LocalNotification note(int id, const char* title) {
    te::LocalNotification n;
    n.id = id;
    n.title = title;
    n.message = "msg";
    return n;
}

TEST(LocalNotifications, SurviveARestartWithTheirOptionsAndCancelByIdOrAll) {
    PinnedClock clock;
    te::testing::TempDir dir;
    {
        te::LocalNotifications store;
        ASSERT_TRUE(store.open(dir.str()));
        auto n = note(1, "Gift");
        n.accent = te::Color::FromBytes(87, 227, 255, 255);
        n.largeIcon = "";
        // A day ahead, so the first one scheduled is the last due and stands at index 2 below.
        store.scheduleIn(n, 24 * 3600 * 1000LL);
        store.scheduleIn(note(2, "Two"), 1000);
        store.scheduleIn(note(3, "Three"), 2000);
        store.scheduleIn(note(3, "Three again"), 3000);  // same id replaces
    }
    te::LocalNotifications store;
    ASSERT_TRUE(store.open(dir.str()));
    auto pending = store.pending();
    // Four were scheduled, but the second with id 3 took the place of the first.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].id, 2);  // soonest first
    EXPECT_EQ(pending[1].title, "Three again");
    EXPECT_EQ(pending[2].accent, te::Color::FromBytes(87, 227, 255, 255));
    EXPECT_EQ(pending[2].channel, "default");
    EXPECT_EQ(pending[2].dueMs, 1'000'000'000'000 + 24 * 3600 * 1000LL);

    store.cancel(2);
    EXPECT_EQ(store.pending().size(), 2u);
    store.cancelAll();
    EXPECT_TRUE(store.pending().empty());
}

TEST(NotificationCenter, ShowsDueNotificationsAsBannersOneAfterAnother) {
    PinnedClock clock;
    te::LocalNotifications store;
    store.scheduleIn(note(1, "First"), 2000);
    // Due at the same moment as the first, which forces the centre to queue one banner behind the
    // other.
    store.scheduleIn(note(2, "Second"), 2000);
    store.scheduleIn(note(3, "Later"), 60'000);

    te::SceneRunner run{0.1f};
    auto& center = run.scene().system<te::NotificationCenter>();
    center.setStore(&store);
    std::vector<std::string> delivered;
    center.onDelivered += [&](const te::LocalNotification& n) { delivered.push_back(n.title); };

    // Running frames does not move the pinned clock, so nothing is due yet however long the scene
    // runs. The advance below makes the first two due.
    run.runFor(1.5f);
    EXPECT_FALSE(center.banner().has_value());
    te::WallClock::advance(2000);
    run.runFor(1.1f);
    ASSERT_TRUE(center.banner().has_value());
    EXPECT_EQ(center.banner()->title, "First");
    // Scene time just past one banner's length: the first has ended and the second has taken its
    // place.
    run.runFor(center.bannerSeconds + 0.2f);
    EXPECT_EQ(center.banner()->title, "Second");
    run.runFor(center.bannerSeconds + 0.2f);
    EXPECT_FALSE(center.banner().has_value());
    EXPECT_EQ(delivered, (std::vector<std::string>{"First", "Second"}));
    // The one due after 60 s is still waiting, as the clock has moved by 2 s.
    EXPECT_EQ(store.pending().size(), 1u);
    EXPECT_EQ(store.delivered().size(), 2u);
    store.clearDelivered();
    EXPECT_TRUE(store.delivered().empty());
}

}  // namespace
