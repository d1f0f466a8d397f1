/*
 * Drives a PostgreSQL cluster through pg.sh, one child process per command. Every command goes
 * through run(), which turns a non-zero exit into m_error; the constructor keeps the output of the
 * first start as the URL.
 */
#include "support/PgCluster.h"

#include <filesystem>

#include "support/ChildProcess.h"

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
    // Returning here leaves m_url empty, which makes ok() false and the destructor skip the stop.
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
    int code = -1;
    // stderr joins the text so that m_error holds the script's complaints; a successful start must
    // therefore print nothing but the URL.
    std::string text = ChildProcess::output(
        {.argv = {script(), command, (m_dir / "pg").string()}, .err = ChildProcess::Sink::sameAsStdout()},
        code);
    if (code != 0) {
        m_error = "pg.sh " + command + " failed: " + text;
        return false;
    }
    if (out) *out = std::move(text);
    return true;
}

}  // namespace te::testing
