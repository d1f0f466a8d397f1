/*
 * Owns the SDL window and its GL context, and turns SDL's event queue into input events and pause
 * calls on a scene. open builds the parts in a fixed order and the destructor takes them down in
 * reverse, whether or not all of them were made. The sizes stored by updateSize are shared: the
 * render context and the scene receive them, and pollEvents scales mouse positions with them.
 * Focus, minimised and hidden states are kept apart and merged into one pause state, so the scene
 * hears only about real changes.
 */
#include "engine/platform/sdl/Window.h"

#include <SDL.h>

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/render/RenderContext.h"

namespace tessera {

namespace {

// Keys without an entry come back as Other; pollEvents sends the raw SDL keycode beside the
// result, so they can still be told apart.
te::Key mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return te::Key::Escape;
        case SDLK_SPACE:
            return te::Key::Space;
        case SDLK_RETURN:
            return te::Key::Return;
        case SDLK_BACKSPACE:
            return te::Key::Backspace;
        case SDLK_TAB:
            return te::Key::Tab;
        case SDLK_LEFT:
            return te::Key::Left;
        case SDLK_RIGHT:
            return te::Key::Right;
        case SDLK_UP:
            return te::Key::Up;
        case SDLK_DOWN:
            return te::Key::Down;
        case SDLK_F1:
            return te::Key::F1;
        default:
            return te::Key::Other;
    }
}

SDL_Window* win(void* w) {
    return static_cast<SDL_Window*>(w);
}

}  // namespace

std::unique_ptr<Window> Window::open(const Options& o) {
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    // No Window exists yet, so a failure here returns without running the destructor and its
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr,
                     "tessera: cannot start the video system: %s (use --headless without a display)\n",
                     SDL_GetError());
        return nullptr;
    }
    // SDL reads the GL attributes when it creates the window, so they have to be set before
    // SDL_CreateWindow.
    const char* contextName = requestGlContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // Made before the SDL window so that each later early return runs ~Window, which skips null
    // handles and balances the SDL_InitSubSystem above.
    std::unique_ptr<Window> w(new Window());
    // The title gets its final form once the first frame is on screen (see swap), so tools that
    // drive the window can wait for a window that already takes input.
    w->m_title = o.title;
    w->m_window = SDL_CreateWindow((o.title + " (starting)").c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->m_window) {
        std::fprintf(stderr, "tessera: cannot open a %dx%d window: %s\n", o.width, o.height, SDL_GetError());
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(win(w->m_window));
    if (!w->m_context) {
        std::fprintf(stderr, "tessera: no %s context: %s\n", contextName, SDL_GetError());
        return nullptr;
    }
    // SDL_GL_CreateContext has also made the context current, which setting the swap interval
    // depends on.
    configureGlContext();
    te::RenderContext::newContext();
    te::RenderContext::setFramebuffer(0);
    te::RenderContext::setGlAvailable(true);
    // There is no scene yet; pollEvents passes it the sizes on its first call.
    w->updateSize(nullptr);
    return w;
}

Window::~Window() {
    if (m_context) {
        // Rendering code is told that GL is gone while the context still exists, then the context
        // goes before the window it was made for.
        te::RenderContext::setGlAvailable(false);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) SDL_DestroyWindow(win(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Last one out closes SDL (and its D-Bus connection, which is otherwise left to the OS).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Density comes from the widths alone and serves both axes. A 540x960 window with a 1080x1920
// drawable has density 2 and logical size 540x960; adding 0.5 rounds to nearest, so 539.999 does
// not become 539.
void Window::updateSize(te::Scene* scene) {
    SDL_GetWindowSize(win(m_window), &m_winW, &m_winH);
    SDL_GL_GetDrawableSize(win(m_window), &m_drawW, &m_drawH);
    te::RenderContext::setDrawableSize(m_drawW, m_drawH);
    const double density = pixelDensity(m_drawW, m_winW);
    te::RenderContext::setLogicalSize(static_cast<int>(m_drawW / density + 0.5), static_cast<int>(m_drawH / density + 0.5));
    if (scene) {
        scene->input().screenWidth = m_drawW;
        scene->input().screenHeight = m_drawH;
    }
}

// Minimising a window that has already lost focus makes no second applicationPause call, and the
// scene resumes only when all three flags are clear. The flags are stored first, so paused()
// already gives the new state during the call.
void Window::setPaused(te::Scene& scene, bool focusLost, bool minimised, bool hidden) {
    bool was = paused();
    m_focusLost = focusLost;
    m_minimised = minimised;
    m_hidden = hidden;
    if (was != paused()) scene.applicationPause(paused());
}

void Window::setHidden(te::Scene& scene, bool hidden) {
    setPaused(scene, m_focusLost, m_minimised, hidden);
}

bool Window::pollEvents(te::Scene& scene) {
    // Refreshed before any event is read, so positions are scaled with current sizes even if no
    // resize event arrived.
    updateSize(&scene);
    // Window coordinates (origin top left, logical units) to screen pixels (origin bottom left).
    auto toScreen = [&](int x, int y) {
        // With a 540x960 window and a 1080x1920 drawable, the point (100, 200) becomes (200,
        // 1520). A zero window size falls back to a scale of 1 instead of dividing by zero.
        float sx = m_winW > 0 ? float(m_drawW) / float(m_winW) : 1.0f;
        float sy = m_winH > 0 ? float(m_drawH) / float(m_winH) : 1.0f;
        return te::Vector2(float(x) * sx, float(m_drawH) - float(y) * sy);
    };
    auto pointer = [&](te::InputEvent::Type t, int x, int y) {
        te::InputEvent e;
        e.type = t;
        e.position = toScreen(x, y);
        scene.input().push(e);
    };
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                // The loop keeps going after a close request, so events queued behind it still
                // reach the scene.
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && !m_pointerHeld) {
                    m_pointerHeld = true;
                    pointer(te::InputEvent::Type::PointerDown, ev.button.x, ev.button.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a matching press is dropped, such as the real one that follows
                // a release already sent on focus loss.
                if (ev.button.button == SDL_BUTTON_LEFT && m_pointerHeld) {
                    m_pointerHeld = false;
                    pointer(te::InputEvent::Type::PointerUp, ev.button.x, ev.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are sent whether or not the button is held.
                pointer(te::InputEvent::Type::PointerMove, ev.motion.x, ev.motion.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding a key gives a single KeyDown.
                if (ev.key.repeat) break;
                te::InputEvent e;
                e.type = ev.type == SDL_KEYDOWN ? te::InputEvent::Type::KeyDown : te::InputEvent::Type::KeyUp;
                e.key = mapKey(ev.key.keysym.sym);
                e.keyCode = ev.key.keysym.sym;
                scene.input().push(e);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A finger cannot stay down on a window that lost the mouse.
                        if (m_pointerHeld) {
                            int x = 0, y = 0;
                            SDL_GetMouseState(&x, &y);
                            m_pointerHeld = false;
                            // Pushed before setPaused, so the release is already in the scene's
                            // input when applicationPause runs.
                            pointer(te::InputEvent::Type::PointerUp, x, y);
                        }
                        setPaused(scene, true, m_minimised, m_hidden);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        setPaused(scene, false, m_minimised, m_hidden);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setPaused(scene, m_focusLost, true, m_hidden);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        setPaused(scene, m_focusLost, false, m_hidden);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // toScreen reads the size members at each call, so pointer events later in
                        // this same queue use the new scale.
                        updateSize(&scene);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::alert(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), win(m_window)) != 0)
        std::fprintf(stderr, "tessera: cannot show the message '%s': %s\n", title.c_str(), SDL_GetError());
}

void Window::swap() {
    SDL_GL_SwapWindow(win(m_window));
    // The title is set once, after the first swap; later frames skip it.
    if (!m_shown) {
        m_shown = true;
        SDL_SetWindowTitle(win(m_window), m_title.c_str());
    }
}

double Window::pace(int targetFps) {
    return m_pacer.pace(targetFps);
}

}  // namespace tessera
