#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"

namespace {

struct Listener : te::Component {
    std::vector<int>* got = nullptr;
    void subscribeTo(te::Event<int>& e) {
        listen(e, [this](int v) { got->push_back(v); });
    }
};

}  // namespace

TEST(Event, RaisesSubscribersInOrderAndNothingWhenEmpty) {
    te::Event<int> e;
    e.invoke(1);  // no subscriber: nothing happens
    std::vector<int> got;
    e += [&](int v) { got.push_back(v); };
    te::Connection c = e.connect([&](int v) { got.push_back(v * 10); });
    e += [&](int v) { got.push_back(v * 100); };
    e.invoke(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20, 200}));
}

TEST(Event, ConnectionEndsTheSubscriptionAndItsEntry) {
    te::Event<int> e;
    std::vector<int> got;
    e += [&](int v) { got.push_back(v); };
    {
        te::Connection c = e.connect([&](int v) { got.push_back(-v); });
        te::Connection moved = std::move(c);  // the subscription follows the connection
        EXPECT_FALSE(c.connected());
        EXPECT_TRUE(moved.connected());
        e.invoke(1);
    }
    EXPECT_EQ(e.size(), 1u);
    EXPECT_EQ(e.storedEntries(), 1u);
    e.invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, -1, 2}));

    // A moved event keeps its connections; a copy takes the plain subscribers only.
    te::Connection c = e.connect([&](int v) { got.push_back(-v); });
    te::Event<int> moved = std::move(e);
    te::Event<int> copy = moved;
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(copy.size(), 1u);
    c.disconnect();
    EXPECT_EQ(moved.size(), 1u);
}

// Destroying the object and destroying the component alone take different paths in the scene.
TEST(Event, ComponentDestroyedWhileSubscribedIsNeverCalledAndLeavesNoEntry) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        te::Event<int> e;
        std::vector<int> got;
        te::SceneRunner r(0.1f);
        auto& go = r.scene().createObject("listener");
        auto& l = go.addComponent<Listener>();
        l.got = &got;
        l.subscribeTo(e);
        e.invoke(1);
        if (wholeObject)
            r.scene().destroy(go);
        else
            r.scene().destroy(l);
        r.step(1);
        EXPECT_EQ(e.size(), 0u);
        EXPECT_EQ(e.storedEntries(), 0u);
        e.invoke(2);  // ASan catches a call into the freed component
        EXPECT_EQ(got, std::vector<int>{1});
    }
}

TEST(Event, EventDestroyedBeforeItsSubscriberLeavesTheSubscriberSafe) {
    std::vector<int> got;
    te::SceneRunner r(0.1f);
    auto& go = r.scene().createObject("listener");
    auto& l = go.addComponent<Listener>();
    l.got = &got;
    auto e = std::make_unique<te::Event<int>>();
    l.subscribeTo(*e);
    te::Connection c = e->connect([](int) {});
    e->invoke(1);
    e.reset();
    EXPECT_FALSE(c.connected());
    c.disconnect();  // inert
    r.scene().destroy(go);
    r.step(1);  // ASan catches a write into the freed event
    EXPECT_EQ(got, std::vector<int>{1});
}

TEST(Event, UnsubscribingDuringARaise) {
    te::Event<> e;
    std::vector<char> got;
    std::optional<te::Connection> self, later;
    e += [&] { got.push_back('a'); };
    self = e.connect([&] {
        got.push_back('s');
        self.reset();  // ends itself while running
        later.reset();
    });
    later = e.connect([&] { got.push_back('l'); });
    e += [&] { got.push_back('z'); };
    e.invoke();
    EXPECT_EQ(got, (std::vector<char>{'a', 's', 'z'}));
    EXPECT_EQ(e.storedEntries(), 2u);  // erased once the raise ended
    e.invoke();
    EXPECT_EQ(got, (std::vector<char>{'a', 's', 'z', 'a', 'z'}));

    // clear() from a handler: the rest of this raise is skipped as well.
    e.clear();
    e += [&] {
        got.push_back('c');
        e.clear();
    };
    e += [&] { got.push_back('x'); };
    got.clear();
    e.invoke();
    e.invoke();
    EXPECT_EQ(got, std::vector<char>{'c'});
    EXPECT_EQ(e.storedEntries(), 0u);
}

TEST(Event, AddingDuringARaiseIsCalledFromTheNextRaiseOn) {
    te::Event<> e;
    int added = 0;
    std::vector<te::Connection> connections;
    e += [&] {
        // Enough to move the entries mid-raise.
        for (int i = 0; i < 8; ++i) connections.push_back(e.connect([&] { ++added; }));
        e += [&] { ++added; };
    };
    e.invoke();
    EXPECT_EQ(added, 0);
    e.invoke();
    EXPECT_EQ(added, 9);
}

TEST(Event, AHandlerMayDestroyItsEventOrRaiseItAgain) {
    auto e = std::make_unique<te::Event<int>>();
    std::vector<int> got;
    std::optional<te::Connection> c;
    c = e->connect([&](int v) {
        got.push_back(v);
        if (v == 1) e->invoke(2);  // nested: the removal below waits for the outer raise
        if (v == 2) c.reset();
    });
    *e += [&](int v) {
        got.push_back(v * 10);
        if (v == 1) e.reset();
    };
    e->invoke(1);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 20, 10}));
    EXPECT_FALSE(e);
}
