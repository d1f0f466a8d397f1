/*
 * Sets up OpenGL rendering without a visible window. The factory tries an EGL surfaceless context
 * first and falls back to a hidden SDL window, then builds a framebuffer from two renderbuffers
 * and publishes it with its size through RenderContext. Both helpers leave their context current,
 * which the framebuffer calls after them rely on. Handles are stored in the object as soon as they
 * exist, so an early return lets the destructor release whatever was made so far.
 */
#include "engine/render/OffscreenContext.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef TESSERA_HAVE_EGL
#include <epoxy/egl.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace te {

namespace {

#ifdef TESSERA_HAVE_EGL
// Writes the two outputs only on success. Each failure after eglInitialize terminates the display
// first, so the caller can go on to SDL with nothing left over.
bool createEgl(void*& displayOut, void*& contextOut) {
    // Asking with EGL_NO_DISPLAY queries the client extensions, the only ones that can be read
    // before a display exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) return false;
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return false;
    // EGL creates contexts for the currently bound API, which is OpenGL ES by default, so desktop
    // OpenGL has to be bound before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(d);
        return false;
    }
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                            3,
                            EGL_CONTEXT_MINOR_VERSION,
                            3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                            EGL_NONE};
    // Surfaceless needs no config (EGL_KHR_no_config_context); we draw into our own framebuffer.
    EGLContext ctx = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    // Both surfaces are absent, so the context has no default framebuffer to draw into and needs
    // makeTarget's.
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(d, ctx);
        eglTerminate(d);
        return false;
    }
    displayOut = d;
    contextOut = ctx;
    return true;
}
#endif

// Expects to run only when EGL gave nothing. SDL_GL_CreateContext also makes the new context
// current, so no separate call is needed.
bool createSdl(int w, int h, void*& windowOut, void*& contextOut) {
    // The driver hint is read when the video subsystem starts. If video is already running, its
    // current driver is kept and only the window and context are added.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The dummy driver has no GL; the offscreen one does.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* win =
        SDL_CreateWindow("tessera-offscreen", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) return false;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return false;
    }
    windowOut = win;
    contextOut = ctx;
    return true;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error("OffscreenContext: size {}x{} is not positive", width, height);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->m_width = width;
    c->m_height = height;
#ifdef TESSERA_HAVE_EGL
    if (createEgl(c->m_eglDisplay, c->m_eglContext)) c->m_backend = "egl-surfaceless";
#endif
    // An empty backend name means no context has been made yet; it decides both this fallback and
    // the failure below.
    if (c->m_backend.empty() && createSdl(width, height, c->m_sdlWindow, c->m_sdlContext))
        c->m_backend = "sdl-offscreen";
    if (c->m_backend.empty()) {
        Log::error(
            "OffscreenContext: neither EGL surfaceless nor SDL's offscreen driver gave an OpenGL 3.3 "
            "context");
        return nullptr;
    }
    // The id changes before any GL object is made, so objects from an earlier context can be told
    // apart from the new ones.
    RenderContext::newContext();
    if (!c->makeTarget()) {
        Log::error("OffscreenContext: the {}x{} framebuffer is incomplete", width, height);
        return nullptr;
    }
    // Published only once the framebuffer is complete, with availability last, so code that sees
    // GL available also finds the right target and size.
    RenderContext::setFramebuffer(c->m_fbo);
    RenderContext::setDrawableSize(width, height);
    RenderContext::setGlAvailable(true);
    return c;
}

// Needs a current context and positive m_width and m_height. Leaves the new framebuffer bound.
bool OffscreenContext::makeTarget() {
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // Depth and stencil share one packed buffer, so a single renderbuffer serves the combined
    // attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// GL objects go first, while their context still exists, then the context, then the SDL window it
// was made for. A zero m_fbo means makeTarget never ran, so no GL function is called when no
// context could be created.
OffscreenContext::~OffscreenContext() {
    if (m_fbo) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_color);
        glDeleteRenderbuffers(1, &m_depth);
    }
    RenderContext::setGlAvailable(false);
    RenderContext::setFramebuffer(0);
#ifdef TESSERA_HAVE_EGL
    if (m_eglContext) {
        // EGL postpones destroying a context that is still current, so it is released first.
        eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_eglDisplay, m_eglContext);
        // The display stays initialised: other contexts of this process may share it.
    }
#endif
    if (m_sdlContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_sdlContext));
    if (m_sdlWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(m_sdlWindow));
}

}  // namespace te
