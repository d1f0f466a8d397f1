#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace tessera {

/// Sends the engine's log lines to tessera.log in the data folder (replacing the previous run's), or
/// to the platform's own keeper where it has one (te::LogKeeper: the page), and, when verbose, to
/// stderr as well, for as long as it lives.
class DebugLog {
public:
    /// The log file's name in the data folder.
    static constexpr const char* kFileName = "tessera.log";

    DebugLog(const std::string& dataDir, bool verbose);
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    /// The log file's path; empty when it could not be opened (the stderr echo still works).
    const std::string& path() const { return m_path; }

private:
    struct Shared {
        std::mutex mutex;
        std::FILE* file = nullptr;
        std::string path;
        bool verbose = false;
        bool writeFailed = false;  // told once a run; later lines are still tried
        bool kept = false;  // lines go to te::LogKeeper
    };
    std::shared_ptr<Shared> m_shared;
    std::string m_path;
    int m_sink = 0;
};

}  // namespace tessera
