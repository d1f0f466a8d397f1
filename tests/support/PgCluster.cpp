#include "support/PgCluster.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#ifndef TESSERA_SOURCE_DIR
#error "PgCluster needs TESSERA_SOURCE_DIR to find tools/collector/pg.sh"
#endif

namespace te::testing {

namespace {
std::string script() {
    return std::string(TESSERA_SOURCE_DIR) + "/tools/collector/pg.sh";
}
}  // namespace

PgCluster::PgCluster() {
    // The cluster's user must be able to walk into our private temporary folder.
    std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_all |
                                                   std::filesystem::perms::others_exec |
                                                   std::filesystem::perms::group_exec);
    std::string out;
    if (!run("start", &out)) return;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    m_url = out;
}

PgCluster::~PgCluster() {
    if (!m_url.empty()) stop();
}

bool PgCluster::stop() {
    return run("stop", nullptr);
}

bool PgCluster::start() {
    std::string out;
    return run("start", &out);
}

bool PgCluster::run(const std::string& command, std::string* out) {
    const std::string line = "'" + script() + "' " + command + " '" + (m_dir / "pg").string() + "' 2>&1";
    std::FILE* p = ::popen(line.c_str(), "r");
    if (!p) {
        m_error = "cannot run " + line;
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int status = ::pclose(p);
    if (status != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        m_error = "pg.sh " + command + " failed: " + text;
        return false;
    }
    if (out) *out = text;
    return true;
}

}  // namespace te::testing
