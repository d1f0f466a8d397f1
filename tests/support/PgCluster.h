#pragma once
// A PostgreSQL cluster of the test's own in a temporary folder, on a free loopback port, made and
// started by tools/collector/pg.sh (as the unprivileged tessera-pg user when we are root). Started in
// the constructor, stopped and removed with the folder in the destructor.
#include <string>

#include "support/TempDir.h"

namespace te::testing {

class PgCluster {
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    /// False when the cluster could not be started; error() says why.
    bool ok() const { return !m_url.empty(); }
    const std::string& error() const { return m_error; }
    /// postgresql://… of the running cluster.
    const std::string& url() const { return m_url; }
    /// Stops the server (fast shutdown) and starts it again on the same port (fault tests).
    bool stop();
    bool start();

private:
    bool run(const std::string& command, std::string* out);
    TempDir m_dir;
    std::string m_url;
    std::string m_error;
};

}  // namespace te::testing
