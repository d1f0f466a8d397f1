#pragma once
#include <memory>
#include <string>

#include "engine/platform/sdl/WindowPlatform.h"

namespace te {
class Scene;
}

namespace tessera {

/// The game's window: SDL with the platform's GL context (WindowPlatform.h: OpenGL 3.3 core on the
/// desktop, paced by the loop; WebGL 2 in the page, paced by the browser). The mouse is the single
/// finger, Escape the back key; losing focus, being minimised or hidden pauses the application and
/// coming back resumes it.
class Window {
public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Tessera";
        bool resizable = true;
    };

    /// Opens the window and makes its context current; nothing (with the reason on stderr) when it fails.
    static std::unique_ptr<Window> open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands this frame's window events to the scene's input and lifecycle; false once the window
    /// has been asked to close.
    bool pollEvents(te::Scene& scene);
    /// Shows the frame drawn since the last swap.
    void swap();
    /// Sleeps until the next frame is due at `targetFps` (none when it is 0 or less) and returns the
    /// real seconds since the previous call.
    double pace(int targetFps);

    int drawableWidth() const { return m_drawW; }
    int drawableHeight() const { return m_drawH; }
    bool paused() const { return m_focusLost || m_minimised || m_hidden; }
    /// Shows `text` in a message box over the window and returns once the player has closed it.
    void alert(const std::string& title, const std::string& text);
    /// The page or window went out of sight (or came back), told from outside the event queue.
    void setHidden(te::Scene& scene, bool hidden);

private:
    Window() = default;
    void updateSize(te::Scene* scene);
    void setPaused(te::Scene& scene, bool focusLost, bool minimised, bool hidden);

    void* m_window = nullptr;
    void* m_context = nullptr;
    int m_winW = 0, m_winH = 0, m_drawW = 0, m_drawH = 0;
    std::string m_title;
    bool m_focusLost = false, m_minimised = false, m_hidden = false, m_pointerHeld = false, m_shown = false;
    FramePacer m_pacer;
};

}  // namespace tessera
