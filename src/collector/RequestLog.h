#pragma once
// Structured logs: one JSON object per line, one line per request, written whole under a lock so that
// lines of concurrent requests never interleave.
#include <cstdio>
#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace te::collector {

class RequestLog {
public:
    /// Lines go to `out` (stdout by default) or, when set, to the sink (tests).
    explicit RequestLog(std::FILE* out = stdout) : m_out(out) {}
    void setSink(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }
    /// Writes `line` with "time" (UTC, ISO 8601 with milliseconds) added first.
    void write(const nlohmann::json& line);

private:
    std::FILE* m_out;
    std::function<void(const std::string&)> m_sink;
    std::mutex m_mutex;
};

}  // namespace te::collector
