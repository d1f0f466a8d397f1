#pragma once
#include <functional>
#include <vector>

namespace te {

/// A multicast callback list. Raising it calls every subscriber in the order they were added;
/// raising one with no subscriber does nothing. Subscribers added while it is being raised are
/// called from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a subscriber; returns an id for remove().
    int add(Handler h) {
        m_handlers.push_back({++m_nextId, std::move(h)});
        return m_nextId;
    }
    Event& operator+=(Handler h) {
        add(std::move(h));
        return *this;
    }
    /// Removes the subscriber with this id, if present.
    void remove(int id) {
        for (auto& e : m_handlers)
            if (e.id == id) e.fn = nullptr;
    }
    void clear() { m_handlers.clear(); }
    /// Number of live subscribers.
    size_t size() const {
        size_t n = 0;
        for (auto& e : m_handlers) n += e.fn ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    /// Calls every subscriber in order.
    void invoke(Args... args) const {
        const size_t n = m_handlers.size();
        for (size_t i = 0; i < n && i < m_handlers.size(); ++i) {
            // Copy: a handler may add subscribers, which can move the vector.
            if (auto fn = m_handlers[i].fn) fn(args...);
        }
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> m_handlers;
    int m_nextId = 0;
};

/// An action list: a multicast list of callbacks without parameters, bound by the scene builder.
using ActionList = Event<>;

}  // namespace te
