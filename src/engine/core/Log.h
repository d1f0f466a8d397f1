#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace te {

/// Development log lines. Nothing in the game depends on them; they go to every sink added
/// (the log file, stderr with --verbose, a test's capture).
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    /// Adds a sink; returns its id.
    static int addSink(Sink s);
    static void removeSink(int id);
    static void write(Level level, std::string_view text);

    template <class... A>
    static void debug(fmt::format_string<A...> f, A&&... a) {
        write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void info(fmt::format_string<A...> f, A&&... a) {
        write(Level::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void warning(fmt::format_string<A...> f, A&&... a) {
        write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void error(fmt::format_string<A...> f, A&&... a) {
        write(Level::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

/// Collects log lines for as long as it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(std::string_view text) const;

private:
    int m_id;
    std::vector<std::string> m_lines;
};

}  // namespace te
