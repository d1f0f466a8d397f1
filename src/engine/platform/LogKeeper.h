#pragma once
// Where the debug log's lines go when the platform keeps them itself. The page keeps a bounded
// ring of lines in an IndexedDB store of its own: a log file in the data folder would change it
// every frame a line is written, and the page saves the folder after every frame that changed it.
// The desktop keeps none (the log is a file in the data folder). The backend is chosen at build
// time: LogKeeper.cpp on the desktop, web/WebLogKeeper.cpp in the page.
#include <string_view>

#include "engine/core/Log.h"

namespace te {

class LogKeeper {
public:
    /// Whether this platform keeps the log lines (then no log file is written).
    static bool keepsLines();
    /// Keeps one whole line; lines beyond the platform's rate are counted, not kept.
    static void keep(Log::Level level, std::string_view line);
};

}  // namespace te
