/*
 * Passes each log line to every registered sink, on the thread that wrote it. One mutex guards the
 * sink list and the id counter, and LogCapture is a sink for as long as it lives.
 */
#include "engine/core/Log.h"

#include <mutex>
#include <vector>

namespace te {

namespace {
std::mutex g_mutex;
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& sinks() {
    // Built on first use, so a sink can be added during static initialisation.
    static std::vector<SinkEntry> s;
    return s;
}
int g_nextId = 0;
}  // namespace

int Log::addSink(Sink s) {
    std::lock_guard lock(g_mutex);
    sinks().push_back({++g_nextId, std::move(s)});
    return g_nextId;
}

void Log::removeSink(int id) {
    std::lock_guard lock(g_mutex);
    std::erase_if(sinks(), [&](const SinkEntry& e) { return e.id == id; });
}

void Log::write(Level level, std::string_view text) {
    std::vector<SinkEntry> copy;
    {
        std::lock_guard lock(g_mutex);
        // Sinks are called from a copy, unlocked, so one may add or remove sinks without deadlock.
        copy = sinks();
    }
    for (auto& e : copy) e.sink(level, text);
}

LogCapture::LogCapture() {
    m_id = Log::addSink([this](Log::Level, std::string_view t) { m_lines.emplace_back(t); });
}
LogCapture::~LogCapture() { Log::removeSink(m_id); }

bool LogCapture::contains(std::string_view text) const {
    for (auto& l : m_lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace te
