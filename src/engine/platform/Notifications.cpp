/*
 * Forwards current() to the installed function on each call, so callers see a later install() only
 * by calling current() again; while none is set, one shared object ignores every request.
 */
#include "engine/platform/Notifications.h"

namespace te {

namespace {

class NoNotifications final : public Notifications {
public:
    void scheduleIn(LocalNotification, int64_t) override {}
    void cancel(int) override {}
    void clearDelivered() override {}
};

Notifications& (*s_find)() = nullptr;

}  // namespace

Notifications& Notifications::current() {
    static NoNotifications none;
    return s_find ? s_find() : none;
}

void Notifications::install(Notifications& (*find)()) {
    s_find = find;
}

}  // namespace te
