/*
 * Stores scheduled notifications in SQLite and hands them out once their time has come. A row
 * waits with delivered = 0 until takeDue() returns it and sets delivered to 1; it then stays
 * listed by delivered() until cleared or replaced. takeDue() is cheap to poll because it remembers
 * the earliest waiting time and skips the database before then. Whatever changes the waiting rows
 * or the database must therefore reset m_nextDueKnown, or a new, earlier notification would come
 * late.
 */
#include "engine/platform/local/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

namespace te {

namespace {
// Packs red into the top byte and alpha into the lowest. Clamping keeps a channel from spilling
// into its neighbour, and adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, so (1, 0.5,
// 0, 1) packs to 0xFF8000FF.
uint32_t packColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}
Color unpackColor(uint32_t v) {
    return Color::FromBytes(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}
// select() reads these by position, so a change of order here needs the same change there.
constexpr const char* kColumns =
    "id, due_ms, title, message, accent, sound, vibrate, lights, large_icon, sound_name, channel";
}  // namespace

LocalNotifications& LocalNotifications::shared() {
    static LocalNotifications n;
    return n;
}

LocalNotifications::LocalNotifications() {
    close();
}

bool LocalNotifications::open(const std::string& dataDir, std::string* error, std::string* notice) {
    // The remembered time belongs to the database being left; the one opened here may hold its own
    // waiting rows.
    m_nextDueKnown = false;
    const std::string file = (std::filesystem::path(dataDir) / "notifications.db").string();
    std::string why;
    if (!m_db.openStore(file, schemaSql(), &why, notice)) {
        if (error) *error = file + ": " + (why.empty() ? "cannot create tables" : why);
        Log::warning("notifications: {} ({}); kept in memory for this run", file, why);
        close();
        return false;
    }
    return true;
}

void LocalNotifications::close() {
    m_nextDueKnown = false;
    m_db.open(":memory:");
    createSchema();
}

const char* LocalNotifications::schemaSql() {
    return
        "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY, due_ms INTEGER NOT NULL,"
        " title TEXT, message TEXT, accent INTEGER, sound INTEGER, vibrate INTEGER, lights INTEGER,"
        " large_icon TEXT, sound_name TEXT, channel TEXT, delivered INTEGER NOT NULL DEFAULT 0);";
}

bool LocalNotifications::createSchema() {
    return m_db.exec(schemaSql());
}

// An id names one row: scheduling it again replaces the earlier notification, even a delivered
// one, and sets it waiting again.
void LocalNotifications::schedule(const LocalNotification& n) {
    m_nextDueKnown = false;
    auto st = m_db.prepare(
        "INSERT OR REPLACE INTO notifications(id, due_ms, title, message, accent, sound, vibrate, lights,"
        " large_icon, sound_name, channel, delivered) VALUES(?,?,?,?,?,?,?,?,?,?,?,0)");
    st.bind(1, int64_t{n.id}).bind(2, n.dueMs).bind(3, n.title).bind(4, n.message);
    st.bind(5, int64_t{packColor(n.accent)}).bind(6, int64_t{n.sound}).bind(7, int64_t{n.vibrate});
    st.bind(8, int64_t{n.lights}).bind(9, n.largeIcon).bind(10, n.soundName).bind(11, n.channel);
    st.run();
}

void LocalNotifications::scheduleIn(LocalNotification n, int64_t delayMs) {
    // Overwrites any due time already in n. A zero or negative delay makes it due at once.
    n.dueMs = WallClock::nowMs() + delayMs;
    schedule(n);
}

void LocalNotifications::cancel(int id) {
    m_nextDueKnown = false;
    m_db.prepare("DELETE FROM notifications WHERE id = ? AND delivered = 0").bind(1, int64_t{id}).run();
}
void LocalNotifications::cancelAll() {
    m_nextDueKnown = false;
    m_db.exec("DELETE FROM notifications WHERE delivered = 0");
}
void LocalNotifications::clearDelivered() {
    // The remembered due time stays valid, as only waiting rows count towards it.
    m_db.exec("DELETE FROM notifications WHERE delivered = 1");
}

// The where text goes into the SQL as it stands and also carries the ordering. Pass arg exactly
// when that text has a placeholder.
std::vector<LocalNotification> LocalNotifications::select(const char* where, std::optional<int64_t> arg) {
    std::vector<LocalNotification> out;
    auto st = m_db.prepare(std::string("SELECT ") + kColumns + " FROM notifications " + where);
    if (arg) st.bind(1, *arg);
    while (st.step()) {
        LocalNotification n;
        n.id = static_cast<int>(st.int64(0));
        n.dueMs = st.int64(1);
        n.title = st.text(2);
        n.message = st.text(3);
        n.accent = unpackColor(static_cast<uint32_t>(st.int64(4)));
        n.sound = st.int64(5) != 0;
        n.vibrate = st.int64(6) != 0;
        n.lights = st.int64(7) != 0;
        n.largeIcon = st.text(8);
        n.soundName = st.text(9);
        n.channel = st.text(10);
        out.push_back(std::move(n));
    }
    return out;
}

std::vector<LocalNotification> LocalNotifications::pending() {
    return select("WHERE delivered = 0 ORDER BY due_ms, id", std::nullopt);
}
std::vector<LocalNotification> LocalNotifications::delivered() {
    return select("WHERE delivered = 1 ORDER BY due_ms, id", std::nullopt);
}

std::vector<LocalNotification> LocalNotifications::takeDue(int64_t nowMs) {
    if (!m_nextDueKnown) {
        auto st = m_db.prepare("SELECT MIN(due_ms) FROM notifications WHERE delivered = 0");
        // MIN over no rows still yields one row, holding NULL. The largest int64_t then stands for
        // nothing waiting, so later polls return early until something is scheduled.
        m_nextDue = st.step() && !st.isNull(0) ? st.int64(0) : std::numeric_limits<int64_t>::max();
        m_nextDueKnown = true;
    }
    // With rows due at 1000 and 5000, a poll at 500 looks up 1000 and returns nothing, one at 700
    // runs no query, and one at 1000 takes the first row. The poll after that looks up 5000.
    if (m_nextDue > nowMs) return {};
    m_nextDueKnown = false;
    auto due = select("WHERE delivered = 0 AND due_ms <= ? ORDER BY due_ms, id", nowMs);
    // The update repeats the condition of the select, so it marks the rows just read, and the next
    // poll does not return them again.
    if (!due.empty())
        m_db.prepare("UPDATE notifications SET delivered = 1 WHERE delivered = 0 AND due_ms <= ?")
            .bind(1, nowMs)
            .run();
    return due;
}

}  // namespace te
