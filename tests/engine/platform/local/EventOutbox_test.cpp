/*
 * Checks the store that holds events until they are uploaded: what it keeps across a reopening,
 * which events it drops when full, and how it behaves without a usable folder. Events get an id
 * and a time from the wall clock when appended, and tail() gives them back oldest first. The clock
 * is pinned where times are compared, so the expected values are exact.
 */
#include "engine/platform/local/EventOutbox.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/platform/WallClock.h"
#include "support/TempDir.h"

namespace {

struct PinnedClock {
    // Pinned for the life of the object and released in the destructor, so a test that stops early
    // at a failed assertion does not leave the clock fixed for the next one.
    PinnedClock() { te::WallClock::pin(1'700'000'000'000); }
    ~PinnedClock() { te::WallClock::pin(std::nullopt); }
};

TEST(EventOutbox, KeepsEventsInOrderWithTypedParametersAcrossReopening) {
    PinnedClock clock;
    te::testing::TempDir dir;
    std::string first;
    {
        // The inner scope destroys this box before the folder is opened again, so what is read
        // afterwards comes from disk.
        te::EventOutbox box;
        ASSERT_TRUE(box.open(dir.str()));
        first = box.append("analytics", "levelComplete", {{"levelID", int64_t{4}}});
        te::WallClock::advance(1000);
        box.append("attribution", "af_level_achieved",
                   {{"af_level", std::string("4")}, {"key", std::string()}});
    }
    te::EventOutbox box;
    ASSERT_TRUE(box.open(dir.str()));
    auto all = box.tail();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, first);
    EXPECT_EQ(all[0].name, "levelComplete");
    EXPECT_EQ(all[0].timeMs, 1'700'000'000'000);
    ASSERT_EQ(all[0].params.size(), 1u);
    // std::get throws if the value came back as another type, so this also checks that the integer
    // was not stored as text.
    EXPECT_EQ(std::get<int64_t>(all[0].params[0].value), 4);
    EXPECT_EQ(all[1].service, "attribution");
    ASSERT_EQ(all[1].params.size(), 2u);
    EXPECT_EQ(all[1].params[0].name, "af_level");  // recorded order, not sorted
    EXPECT_EQ(all[1].params[1].valueText(), "");
    EXPECT_EQ(all[1].timeMs, 1'700'000'001'000);
    EXPECT_FALSE(all[0].session.empty());
    // A limit keeps the newest events: tail(1) is the second of the two.
    EXPECT_EQ(box.tail(1).at(0).name, "af_level_achieved");
    EXPECT_EQ(all[0].line(), "2023-11-14T22:13:20.000Z analytics levelComplete levelID=4");
    EXPECT_EQ(all[1].line(), "2023-11-14T22:13:21.000Z attribution af_level_achieved af_level=4 key=");
}

TEST(EventOutbox, IdsAreUniqueAndSentEventsArePrunedFirst) {
    te::EventOutbox box;
    box.setCapacity(5);
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.insert(box.append("analytics", "e" + std::to_string(i)));
    box.markSent({*ids.begin()});
    auto sentId = box.tail(3).at(0).id;
    box.markSent({sentId});
    // These four make seven events in a box for five, so two have to go.
    for (int i = 3; i < 7; ++i) ids.insert(box.append("analytics", "e" + std::to_string(i)));
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_EQ(box.count(), 5u);
    // e0 was sent, so it went before any unsent event; then the oldest unsent (e1).
    auto rest = box.tail();
    EXPECT_EQ(rest.front().name, "e2");
    EXPECT_EQ(box.unsentCount(), 5u);
}

TEST(EventOutbox, AnUnwritableFolderFallsBackToMemory) {
    te::EventOutbox box;
    std::string error;
    // open() reports the failure, yet the box must remain usable: the append below still counts.
    EXPECT_FALSE(box.open("/proc/no/such/folder", &error));
    EXPECT_NE(error.find("events.db"), std::string::npos);
    box.append("analytics", "Launch");
    EXPECT_EQ(box.count(), 1u);
}

}  // namespace
