// The page's debug log: at most kLinesPerSecond lines a second reach the page's ring (page/log.js);
// the rest of a second's flood is counted and reported in one line when the next line comes. The
// ring lives in the page's memory and is written to its own IndexedDB store now and then, never
// into the data folder.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/platform/LogKeeper.h"

EM_JS(void, tessera_page_log_line, (const char* text, double dateMs), {
    if (Module.tesseraLog) Module.tesseraLog.add(UTF8ToString(text), dateMs);
});

namespace te {

namespace {

constexpr int kLinesPerSecond = 100;

const char* levelName(Log::Level l) {
    switch (l) {
        case Log::Level::Debug:
            return "debug";
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "?";
}

struct Rate {
    double second = -1;  // the whole second being counted
    int kept = 0;
    long long dropped = 0;
};
Rate g_rate;

void send(const std::string& line, double dateMs) {
    tessera_page_log_line(line.c_str(), dateMs);
}

}  // namespace

bool LogKeeper::keepsLines() {
    return true;
}

void LogKeeper::keep(Log::Level level, std::string_view text) {
    // The date the line is stamped with: a stamped second holds at most the cap.
    const double now = emscripten_date_now();
    const double second = static_cast<double>(static_cast<long long>(now / 1000.0));
    if (second != g_rate.second) {
        if (g_rate.dropped > 0)
            send("warning " + std::to_string(g_rate.dropped) + " log lines dropped (over " +
                     std::to_string(kLinesPerSecond) + " a second)",
                 now);
        g_rate = {second, 0, 0};
    }
    if (g_rate.kept >= kLinesPerSecond) {
        ++g_rate.dropped;
        return;
    }
    ++g_rate.kept;
    std::string line = levelName(level);
    line += ' ';
    line += text;
    send(line, now);
}

}  // namespace te

extern "C" {

/// A developer's flood: `count` debug lines at once (the page's tests check the log's bounds).
EMSCRIPTEN_KEEPALIVE void tessera_page_log_lines(int count) {
    for (int i = 0; i < count; ++i) te::Log::debug("log flood line {} of {}", i + 1, count);
}
}
