#pragma once
// Who drives the frames: the app's own loop on the desktop, the browser in the page (one frame per
// animation frame; run() returns at once and the page keeps the loop alive). The backend is chosen
// at build time: MainLoop.cpp on the desktop, web/WebMainLoop.cpp in the page.
#include <functional>
#include <memory>

namespace te {

class MainLoop {
public:
    struct Loop {
        /// One frame; false once the run is over.
        std::function<bool()> frame;
        /// After the last frame (the window's state torn down); its result is the run's exit code.
        std::function<int()> finish;
        /// The page went out of sight (true) or came back (false). Browsers stop the frames of a
        /// hidden page, so this arrives outside any frame. Unused on the desktop, where the window
        /// reports it between frames.
        std::function<void(bool hidden)> hidden;
    };

    /// Runs the loop. On the desktop: until frame() says it is over, then returns finish(). In the
    /// page: returns 0 at once; the browser calls frame(), and finish() runs after the last one.
    static int run(std::shared_ptr<Loop> loop);
};

}  // namespace te
