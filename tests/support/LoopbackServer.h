#pragma once
// An HTTP server on 127.0.0.1 for tests of code that talks to servers (cpp-httplib). Handlers run on
// the server's threads; a handler that must hang can wait on hold() until the test releases it.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace te::testing {

class LoopbackServer {
public:
    LoopbackServer() { m_port = server.bind_to_any_port("127.0.0.1"); }
    ~LoopbackServer() {
        release();
        // stop() only closes the socket of a running server, and a bound one accepts connections.
        if (!m_thread.joinable()) start();
        while (!server.is_running()) std::this_thread::yield();
        server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    /// Starts answering; register handlers on `server` first.
    void start() {
        m_thread = std::thread([this] { server.listen_after_bind(); });
    }
    /// "http://127.0.0.1:PORT" followed by path.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// Blocks a handler until release() (or the server goes).
    void hold() {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_released; });
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }

    httplib::Server server;

private:
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
};

}  // namespace te::testing
