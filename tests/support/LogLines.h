#pragma once
// The log lines said while one of these lives, for tests that check what the code told the log.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace te::testing {

struct LogLines {
    std::vector<std::string> lines;
    int sink = Log::addSink([this](Log::Level, std::string_view s) { lines.emplace_back(s); });
    LogLines() = default;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    ~LogLines() { Log::removeSink(sink); }
    /// Whether any line holds `text`.
    bool has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace te::testing
