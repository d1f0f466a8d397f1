#pragma once
// Local notifications: scheduled with an id, a due time, a title, a message and display options,
// kept in SQLite ("notifications.db" in the data folder) so that they survive a restart. While the
// game runs, NotificationCenter delivers the ones that fall due as a banner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Notifications.h"
#include "engine/platform/sqlite/SqliteDb.h"

namespace te {

class LocalNotifications : public Notifications {
public:
    /// The store the game uses; in memory until open().
    static LocalNotifications& shared();

    LocalNotifications();
    /// Opens (or creates) "notifications.db" in dataDir; on failure stays in memory.
    /// The SQL that makes the store's tables (a replay restores a recorded store into them).
    static const char* schemaSql();
    bool open(const std::string& dataDir, std::string* error = nullptr, std::string* notice = nullptr);
    void close();

    /// Schedules `n` (a pending one with the same id is replaced).
    void schedule(const LocalNotification& n);
    /// Schedules to fall due `delayMs` from now.
    void scheduleIn(LocalNotification n, int64_t delayMs) override;
    /// Removes the pending notification with this id.
    void cancel(int id) override;
    /// Removes every pending notification.
    void cancelAll();
    /// Forgets every delivered notification (the tray).
    void clearDelivered() override;

    /// Pending notifications, soonest first.
    std::vector<LocalNotification> pending();
    /// Delivered ones not yet cleared, oldest first.
    std::vector<LocalNotification> delivered();
    /// Moves every notification due at `nowMs` from pending to delivered and returns them. Asks
    /// the database only when something is due or the store changed since it last asked: the
    /// game calls this once a second on the frame.
    std::vector<LocalNotification> takeDue(int64_t nowMs);

private:
    bool createSchema();
    std::vector<LocalNotification> select(const char* where, std::optional<int64_t> arg);
    SqliteDb m_db;
    // The earliest due time of the pending ones (INT64_MAX: none), while m_nextDueKnown; every
    // change of the pending ones goes through this class and forgets it.
    int64_t m_nextDue = 0;
    bool m_nextDueKnown = false;
};

}  // namespace te
