#pragma once
// The subscriber's end of an Event subscription: the subscription lasts as long as the connection.
#include <cstdint>
#include <memory>
#include <utility>

namespace te {

namespace detail {
// What a connection sees of its event, whatever the event's parameters.
class EventLink {
public:
    virtual ~EventLink() = default;
    virtual void disconnect(uint64_t id) = 0;
};
}  // namespace detail

/// Ends one subscription when destroyed or disconnected. Move-only. An event destroyed first
/// leaves the connection inert: disconnecting it then does nothing.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventLink> event, uint64_t id) : m_event(std::move(event)), m_id(id) {}
    Connection(Connection&& o) noexcept : m_event(std::move(o.m_event)), m_id(std::exchange(o.m_id, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            m_event = std::move(o.m_event);
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    /// Ends the subscription now; the handler is not called again, even by a raise under way.
    void disconnect() {
        if (auto event = m_event.lock()) event->disconnect(m_id);
        m_event.reset();
        m_id = 0;
    }
    /// True while the subscription and its event exist.
    bool connected() const { return m_id != 0 && !m_event.expired(); }

private:
    std::weak_ptr<detail::EventLink> m_event;
    uint64_t m_id = 0;
};

}  // namespace te
