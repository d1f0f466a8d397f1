/*
 * Runs a private nginx as a child process over a temporary folder. The constructor finds a binary,
 * writes a configuration for a port that was just free, forks, and polls until that port takes a
 * connection, starting over with another port if it does not. m_pid carries the outcome: it turns
 * positive only after a connection succeeded, and the destructor signals and reaps only then.
 * Files are read from disk per request, so put() and remove() need no reload.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace te::testing {

namespace {

namespace fs = std::filesystem;

// A port the kernel just had free on loopback.
int freePort() {
    // Binding to port 0 makes the kernel choose, and getsockname reads the choice back. The socket
    // is closed before nginx binds, so another process can take the port in between; the
    // constructor's retries cover that.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

std::string nginxBinary() {
    // The first executable path wins and PATH is not consulted; an empty result makes the
    // constructor give up with an error.
    for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (::access(p, X_OK) == 0) return p;
    return {};
}

}  // namespace

NginxServer::NginxServer() {
    const std::string bin = nginxBinary();
    if (bin.empty()) {
        m_error = "nginx is not installed: run ./dev setup";
        return;
    }
    const fs::path root = m_dir / "www";
    fs::create_directories(root);
    // nginx's workers may run as another user: they must be able to read what is served.
    fs::permissions(m_dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string p = m_dir.str();
    for (int attempt = 0; attempt < 5 && m_pid <= 0; ++attempt) {
        m_port = freePort();
        {
            // The inner block closes the stream, so the whole configuration is on disk before
            // nginx reads it.
            std::ofstream conf(m_dir / "nginx.conf");
            // With "daemon off" the forked process stays the nginx master, so the pid from fork is
            // the one to signal and reap.
            conf << "daemon off; worker_processes 1; pid " << p << "/nginx.pid; error_log " << p << "/error.log;\n"
                 << "events { worker_connections 64; }\n"
                 << "http {\n  access_log off;\n"
                 << "  client_body_temp_path " << p << "/body; proxy_temp_path " << p << "/proxy;\n"
                 << "  fastcgi_temp_path " << p << "/fastcgi; uwsgi_temp_path " << p << "/uwsgi; scgi_temp_path "
                 << p << "/scgi;\n"
                 << "  default_type application/json;\n"
                 << "  server {\n    listen 127.0.0.1:" << m_port << ";\n    root " << root.string() << ";\n"
                 << "    location = /throttled { add_header Retry-After 120 always; return 429; }\n"
                 << "    location = /broken { return 500; }\n  }\n}\n";
        }
        const std::string conf = (m_dir / "nginx.conf").string();
        const std::string log = (m_dir / "error.log").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(bin.c_str(), bin.c_str(), "-p", p.c_str(), "-c", conf.c_str(), "-e", log.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Waiting for a child process to listen, not for game time.
        bool exited = false;
        // At most 500 rounds with 10 ms sleeps, so about 5 s for each attempt.
        for (int i = 0; i < 500 && !exited; ++i) {
            if (accepts(m_port)) {
                m_pid = pid;
                break;
            }
            int status = 0;
            // WNOHANG returns 0 while the child runs. Once it returns the pid the child is reaped,
            // and that number must not be signalled again.
            exited = ::waitpid(pid, &status, WNOHANG) == pid;  // it gave up (the port was taken)
            if (exited) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_pid <= 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    if (m_pid <= 0) {
        std::ifstream in(m_dir / "error.log");
        std::string line, all;
        while (std::getline(in, line)) all += line + "\n";
        m_error = "nginx did not start: " + all;
    }
}

NginxServer::~NginxServer() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGQUIT);
    ::waitpid(m_pid, nullptr, 0);
}

std::string NginxServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void NginxServer::put(const std::string& path, const std::string& content) const {
    // The path must not start with a slash: joining an absolute path would discard the folder
    // before it.
    const fs::path file = m_dir / "www" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    // The signature covers the same bytes: "a.json" gets "a.json.sig".
    if (m_signer) std::ofstream(file.string() + ".sig", std::ios::binary) << m_signer(content);
}

void NginxServer::remove(const std::string& path) const {
    std::error_code ec;
    // The error code overload keeps a file that is already gone from throwing.
    fs::remove(m_dir / "www" / path, ec);
}

}  // namespace te::testing
