#include "app/run/DebugLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/platform/LogKeeper.h"

namespace tessera {

namespace {
const char* levelName(te::Log::Level l) {
    switch (l) {
        case te::Log::Level::Debug:
            return "debug";
        case te::Log::Level::Info:
            return "info";
        case te::Log::Level::Warning:
            return "warning";
        case te::Log::Level::Error:
            return "error";
    }
    return "?";
}
}  // namespace

DebugLog::DebugLog(const std::string& dataDir, bool verbose) : m_shared(std::make_shared<Shared>()) {
    m_shared->verbose = verbose;
    // The page keeps its lines itself, bounded and away from the data folder it saves.
    m_shared->kept = te::LogKeeper::keepsLines();
    if (!dataDir.empty() && m_shared->kept) {
        // A log file an earlier build left in the folder would be loaded and saved with it forever.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(dataDir) / kFileName, ec);
    }
    if (!dataDir.empty() && !m_shared->kept) {
        const std::string p = (std::filesystem::path(dataDir) / kFileName).string();
        // Not through a link planted in its place (that would truncate whatever file it points at).
        std::string error;
        m_shared->file = te::openOutputFile(p, error, te::FinalLink::Refuse);
        if (m_shared->file) {
            m_path = m_shared->path = p;
        } else {
            // The opener's error starts with the path, which this message already names.
            const std::string named = "cannot write '" + p + "': ";
            const std::string why = error.starts_with(named) ? error.substr(named.size()) : error;
            std::fprintf(
                stderr, "tessera: cannot write the log file %s: %s%s\n", p.c_str(), why.c_str(),
                why == std::strerror(ELOOP) ? " (it is a symbolic link: remove it to have a log)" : "");
        }
    }
    // Lines come from any thread (the HTTP worker logs too); each is written whole.
    m_sink = te::Log::addSink([s = m_shared](te::Log::Level level, std::string_view text) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const int ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::lock_guard lock(s->mutex);
        if (s->kept) te::LogKeeper::keep(level, text);
        if (s->file) {
            std::fprintf(s->file, "%s.%03d %-7s %.*s\n", stamp, ms, levelName(level),
                         static_cast<int>(text.size()), text.data());
            if (std::fflush(s->file) != 0 || std::ferror(s->file)) {
                // A full disk: the player reads it once where the log would have been no help.
                const int e = errno;
                if (!s->writeFailed)
                    std::fprintf(stderr, "tessera: cannot write the log file %s: %s; its lines are lost\n",
                                 s->path.c_str(), te::writeFailureReason(e, s->path).c_str());
                s->writeFailed = true;
                std::clearerr(s->file);
            }
        }
        if (s->verbose)
            std::fprintf(stderr, "%s %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    });
}

DebugLog::~DebugLog() {
    // Unregister first, then close under the lock: a line being written finishes, and a later one
    // sees a null file and skips the write.
    te::Log::removeSink(m_sink);
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->file) std::fclose(m_shared->file);
    m_shared->file = nullptr;
}

}  // namespace tessera
