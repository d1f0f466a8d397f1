/*
 * Feeds due stored notifications and the game's own notices through one queue and shows them in
 * arrival order, one banner at a time. Both the poll timer and the banner timer count down by
 * unscaledDt alone; dt plays no part.
 */
#include "engine/platform/local/NotificationCenter.h"

#include "engine/platform/WallClock.h"

namespace te {

NotificationCenter::NotificationCenter(Scene&) {}

void NotificationCenter::onUpdate(float, float unscaledDt) {
    m_pollLeft -= unscaledDt;
    if (m_pollLeft <= 0) {
        m_pollLeft = 1.0f;  // due times are in whole seconds at best; no need to query every frame
        LocalNotifications& store = m_store ? *m_store : LocalNotifications::shared();
        for (auto& n : store.takeDue(WallClock::nowMs())) m_queue.push_back({std::move(n), false});
    }
    if (m_banner) {
        m_bannerLeft -= unscaledDt;
        if (m_bannerLeft > 0) return;
        // No return here, so the next queued banner can follow in the same frame.
        m_banner.reset();
    }
    if (!m_queue.empty()) {
        // Read before pop_front destroys the entry. Only stored notifications raise onDelivered.
        const bool notice = m_queue.front().notice;
        m_banner = std::move(m_queue.front().n);
        m_queue.pop_front();
        m_bannerLeft = bannerSeconds;
        if (!notice) onDelivered(*m_banner);
    }
}

void NotificationCenter::showNotice(std::string title, std::string message) {
    LocalNotification n;
    n.title = std::move(title);
    n.message = std::move(message);
    m_queue.push_back({std::move(n), true});
}

}  // namespace te
