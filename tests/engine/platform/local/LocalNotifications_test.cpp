/*
 * Exercises the notification store on its own and then together with the scene system that shows
 * banners. Time is controlled throughout: either the wall clock is pinned and moved by hand, or
 * the current time is passed straight to takeDue. A store opened on a directory keeps its entries
 * for the next one opened there, while an unopened store works in memory. The banner test hands
 * such a store to the centre, which moves due entries from pending to delivered as it shows them.
 */
#include "engine/platform/local/LocalNotifications.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/platform/WallClock.h"
#include "support/TempDir.h"

namespace {

// Holds the wall clock at a known millisecond for one test and unpins it on destruction. It must
// be declared before anything is scheduled, because scheduleIn adds its delay to the current wall
// clock.
struct PinnedClock {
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
        // This store is destroyed at the end of the block, so what the second one lists can only
        // have come from the directory.
        te::LocalNotifications store;
        ASSERT_TRUE(store.open(dir.str()));
        auto n = note(1, "Gift");
        n.accent = te::Color::FromBytes(87, 227, 255, 255);
        n.largeIcon = "";
        store.scheduleIn(n, 24 * 3600 * 1000LL);
        store.scheduleIn(note(2, "Two"), 1000);
        store.scheduleIn(note(3, "Three"), 2000);
        store.scheduleIn(note(3, "Three again"), 3000);  // same id replaces
    }
    te::LocalNotifications store;
    ASSERT_TRUE(store.open(dir.str()));
    auto pending = store.pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].id, 2);  // soonest first
    EXPECT_EQ(pending[1].title, "Three again");
    EXPECT_EQ(pending[2].accent, te::Color::FromBytes(87, 227, 255, 255));
    EXPECT_EQ(pending[2].channel, "default");
    // The delay is kept as an absolute time: 1'000'000'000'000 plus 86'400'000 ms.
    EXPECT_EQ(pending[2].dueMs, 1'000'000'000'000 + 24 * 3600 * 1000LL);

    store.cancel(2);
    EXPECT_EQ(store.pending().size(), 2u);
    store.cancelAll();
    EXPECT_TRUE(store.pending().empty());
}

// takeDue answers from what it remembers of the earliest due time until the store changes: each
// change must show in the next answer.
TEST(LocalNotifications, TakeDueSeesEveryChangeOfThePendingOnes) {
    // Never opened, so it lives in memory, and no clock is pinned because each call is given its
    // time.
    te::LocalNotifications store;
    auto at = [](int id, int64_t dueMs) {
        auto n = note(id, "n");
        n.dueMs = dueMs;
        return n;
    };
    auto ids = [](const std::vector<te::LocalNotification>& v) {
        std::vector<int> out;
        for (const auto& n : v) out.push_back(n.id);
        return out;
    };
    EXPECT_TRUE(store.takeDue(1000).empty());  // nothing pending
    store.schedule(at(1, 5000));
    EXPECT_TRUE(store.takeDue(4999).empty());
    store.schedule(at(2, 3000));  // earlier than what it knew
    EXPECT_EQ(ids(store.takeDue(4000)), std::vector<int>{2});
    store.schedule(at(1, 9000));  // the same id, later: not due at its old time
    EXPECT_TRUE(store.takeDue(6000).empty());
    store.cancel(1);
    // Id 1 would be due at 9000 as well, so getting only id 3 back also proves the cancel.
    store.schedule(at(3, 7000));
    EXPECT_EQ(ids(store.takeDue(9000)), std::vector<int>{3});
    store.schedule(at(4, 100));
    store.cancelAll();
    EXPECT_TRUE(store.takeDue(10000).empty());
    store.schedule(at(5, 100));
    store.close();  // back to an empty store in memory
    EXPECT_TRUE(store.takeDue(10000).empty());
}

TEST(NotificationCenter, ShowsDueNotificationsAsBannersOneAfterAnother) {
    PinnedClock clock;
    te::LocalNotifications store;
    store.scheduleIn(note(1, "First"), 2000);
    store.scheduleIn(note(2, "Second"), 2000);
    // Stays pending to the end, since the clock is advanced by only 2000 ms.
    store.scheduleIn(note(3, "Later"), 60'000);

    te::SceneRunner run{0.1f};
    auto& center = run.scene().system<te::NotificationCenter>();
    center.setStore(&store);
    std::vector<std::string> delivered;
    center.onDelivered += [&](const te::LocalNotification& n) { delivered.push_back(n.title); };

    run.runFor(1.5f);
    EXPECT_FALSE(center.banner().has_value());
    // The clock now equals the due time of the first two, and a notification is due at that very
    // millisecond.
    te::WallClock::advance(2000);
    run.runFor(1.1f);
    ASSERT_TRUE(center.banner().has_value());
    EXPECT_EQ(center.banner()->title, "First");
    run.runFor(center.bannerSeconds + 0.2f);
    EXPECT_EQ(center.banner()->title, "Second");
    run.runFor(center.bannerSeconds + 0.2f);
    EXPECT_FALSE(center.banner().has_value());
    // Both were due at the same moment, so they come in the order they were scheduled.
    EXPECT_EQ(delivered, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(store.pending().size(), 1u);
    EXPECT_EQ(store.delivered().size(), 2u);
    store.clearDelivered();
    EXPECT_TRUE(store.delivered().empty());
}

}  // namespace
