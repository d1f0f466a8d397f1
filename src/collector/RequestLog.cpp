/*
 * Stamps a log object with the current UTC time and writes it as one compact line, to the sink if
 * set, otherwise to the file.
 */
#include "collector/RequestLog.h"

#include <fmt/chrono.h>
#include <chrono>
#include <nlohmann/json.hpp>

namespace te::collector {

void RequestLog::write(const nlohmann::json& line) {
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now());
    nlohmann::ordered_json out;
    out["time"] = fmt::format("{:%FT%T}Z", now);
    for (auto it = line.begin(); it != line.end(); ++it) out[it.key()] = *it;
    // Invalid UTF-8 is replaced, since dump would otherwise throw and lose the line.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(m_mutex);
    if (m_sink) {
        m_sink(text);
        return;
    }
    std::fprintf(m_out, "%s\n", text.c_str());
    std::fflush(m_out);
}

}  // namespace te::collector
