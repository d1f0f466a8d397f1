#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"

namespace te {

/// A multicast callback list. Raising it calls every subscriber in the order they were added;
/// raising one with no subscriber does nothing. Subscribers added while it is being raised are
/// called from the next raise on; one removed while it is being raised is not called again.
///
/// Two kinds of subscriber: add() / += binds a handler for the event's whole life (what the scene
/// builder binds); connect() returns a Connection that ends the subscription when it goes, so a
/// subscriber that may die first holds one (a component uses Component::listen, which keeps it).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    /// A copy takes the plain subscribers only: a connection ends the subscription it was made for.
    Event(const Event& o) { copyPlain(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            clear();
            copyPlain(o);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a subscriber for the event's whole life.
    void add(Handler h) { core().append(0, std::move(h)); }
    Event& operator+=(Handler h) {
        add(std::move(h));
        return *this;
    }
    /// Adds a subscriber until the returned connection is destroyed or disconnected.
    Connection connect(Handler h) {
        Core& c = core();
        const uint64_t id = ++c.nextId;
        c.append(id, std::move(h));
        return Connection(m_core, id);
    }
    /// Removes every subscriber (their connections become inert).
    void clear() {
        if (m_core) m_core->removeIf([](const Entry&) { return true; });
    }
    /// Number of subscribers.
    size_t size() const {
        if (!m_core) return 0;
        return static_cast<size_t>(std::count_if(m_core->entries.begin(), m_core->entries.end(),
                                                 [](const Entry& e) { return bool(e.fn); }));
    }
    bool empty() const { return size() == 0; }
    /// Entries held, counting removed ones not yet erased (erased at the end of the raise).
    size_t storedEntries() const { return m_core ? m_core->entries.size() : 0; }

    /// Calls every subscriber in order.
    void invoke(Args... args) const {
        if (!m_core) return;
        // Held: a handler may destroy this event.
        const std::shared_ptr<Core> core = m_core;
        Raising raising(*core);
        const size_t n = core->entries.size();
        for (size_t i = 0; i < n; ++i) {
            // Copy: a handler may add subscribers, which can move the vector.
            if (auto fn = core->entries[i].fn) fn(args...);
        }
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    struct Entry {
        uint64_t id;  // 0: a plain subscriber
        Handler fn;   // empty once removed during a raise
    };
    struct Core final : detail::EventLink {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        int raising = 0;       // nested raises under way
        bool removed = false;  // entries emptied during a raise wait to be erased

        void append(uint64_t id, Handler h) { entries.push_back({id, std::move(h)}); }
        template <class P>
        void removeIf(P pred) {
            if (raising == 0) return void(std::erase_if(entries, pred));
            for (Entry& e : entries)
                if (e.fn && pred(e)) {
                    e.fn = nullptr;
                    removed = true;
                }
        }
        void disconnect(uint64_t id) override {
            removeIf([id](const Entry& e) { return e.id == id; });
        }
    };
    // Counts a raise; the outermost one erases what was removed meanwhile, so indices stay put.
    struct Raising {
        Core& c;
        explicit Raising(Core& core) : c(core) { ++c.raising; }
        ~Raising() {
            if (--c.raising == 0 && c.removed) {
                c.removed = false;
                std::erase_if(c.entries, [](const Entry& e) { return !e.fn; });
            }
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };

    Core& core() {
        if (!m_core) m_core = std::make_shared<Core>();
        return *m_core;
    }
    void copyPlain(const Event& o) {
        if (!o.m_core) return;
        for (const Entry& e : o.m_core->entries)
            if (e.id == 0 && e.fn) core().append(0, e.fn);
    }

    std::shared_ptr<Core> m_core;  // shared with nobody: connections hold it weakly
};

/// An action list: a multicast list of callbacks without parameters, bound by the scene builder.
using ActionList = Event<>;

}  // namespace te
