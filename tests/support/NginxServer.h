#pragma once
// A real nginx on 127.0.0.1 for tests of code that fetches files from a static web server: it serves
// the files put into root(), answers /throttled with 429 and "Retry-After: 120", and /broken with
// 500. Started in the constructor, stopped in the destructor. `./dev setup` installs nginx.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "support/TempDir.h"

namespace te::testing {

class NginxServer {
public:
    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    /// False when nginx could not be started; error() says why.
    bool ok() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }
    /// "http://127.0.0.1:PORT" followed by path.
    std::string url(const std::string& path = "/") const;
    /// Writes a file under the served folder (path relative to it).
    /// With a signer set (TestSigner::sign), also writes path.sig beside it, as the team's server would.
    void put(const std::string& path, const std::string& content) const;
    /// Removes a served file.
    void remove(const std::string& path) const;
    void signWith(std::function<std::string(std::string_view)> signer) { m_signer = std::move(signer); }

private:
    std::function<std::string(std::string_view)> m_signer;
    TempDir m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
    std::string m_error;
};

}  // namespace te::testing
