#include "support/XServer.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace te::testing {

// -displayfd picks a free display and names it once the server takes connections, so nothing
// guesses a number or polls for the socket.
XServer::XServer()
    : m_process({.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"}}) {
    if (auto n = m_process.line(30)) m_display = ":" + *n;
}

XServer::~XServer() {
    m_process.kill(SIGTERM);
    m_process.wait(30);
}

bool XServer::onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    for (size_t from = 0; from <= dirs.size();) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        std::error_code ec;
        if (to > from &&
            std::filesystem::exists(std::filesystem::path(dirs.substr(from, to - from)) / tool, ec))
            return true;
        from = to + 1;
    }
    return false;
}

}  // namespace te::testing
