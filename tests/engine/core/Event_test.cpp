#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Event, RaisesSubscribersInOrderAndNothingWhenEmpty) {
    te::Event<int> e;
    e.invoke(1);  // no subscriber: nothing happens
    std::vector<int> got;
    e += [&](int v) { got.push_back(v); };
    e += [&](int v) { got.push_back(v * 10); };
    e.invoke(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}
