#pragma once
// What the game asks of local notifications: schedule a reminder, cancel one, clear the delivered
// ones. src/app installs the implementation; until then nothing is scheduled (a scene built
// without the app).
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace te {

struct LocalNotification {
    int id = 0;
    int64_t dueMs = 0;  ///< Unix milliseconds (WallClock)
    std::string title;
    std::string message;
    // Display options of the platform's notification.
    Color accent = Color::white();
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string largeIcon;
    std::string soundName;
    std::string channel = "default";
};

class Notifications {
public:
    virtual ~Notifications() = default;

    /// The notifications the game schedules: the installed ones, else ones that schedule nothing.
    static Notifications& current();
    /// Makes `find` the way current() reaches them; null goes back to scheduling nothing.
    static void install(Notifications& (*find)());

    /// Schedules `n` to fall due `delayMs` from now (a pending one with the same id is replaced).
    virtual void scheduleIn(LocalNotification n, int64_t delayMs) = 0;
    /// Removes the pending notification with this id.
    virtual void cancel(int id) = 0;
    /// Forgets every delivered notification (the tray).
    virtual void clearDelivered() = 0;
};

}  // namespace te
