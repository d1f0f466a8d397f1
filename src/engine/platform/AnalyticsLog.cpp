/*
 * Reaches the log through one process-wide function pointer, asked again at each current() call,
 * so install() takes effect from the next call; a log that discards events answers while it is
 * null.
 */
#include "engine/platform/AnalyticsLog.h"

namespace te {

namespace {

class DroppedEvents final : public AnalyticsLog {
public:
    std::string append(std::string_view, std::string_view, std::vector<EventParam>) override { return {}; }
};

AnalyticsLog& (*s_find)() = nullptr;

}  // namespace

AnalyticsLog& AnalyticsLog::current() {
    static DroppedEvents none;
    return s_find ? s_find() : none;
}

void AnalyticsLog::install(AnalyticsLog& (*find)()) {
    s_find = find;
}

}  // namespace te
