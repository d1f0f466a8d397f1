#pragma once
// An X server of a test's own (Xvfb) on a free display, for the tests that drive the game's real
// window: started and ended by the test, with deadlines, so no wrapper script and no shell.
#include <string>

#include "support/ChildProcess.h"

namespace te::testing {

class XServer {
public:
    /// Starts Xvfb with one 720 x 1280 screen; display() is empty when it did not come up in time.
    XServer();
    /// Ends the server (a clean end removes its lock file).
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// ":N", the display the server takes connections on; empty when it did not start.
    const std::string& display() const { return m_display; }

    /// Whether `tool` is a file in one of PATH's folders (a test skips without Xvfb or xdotool).
    static bool onPath(const std::string& tool);

private:
    ChildProcess m_process;
    std::string m_display;
};

}  // namespace te::testing
