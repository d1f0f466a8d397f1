#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace te {

/// An OpenGL 3.3 core context without a window, drawing into a w x h framebuffer object: EGL's
/// surfaceless platform, else SDL's offscreen video driver. While it lives it is current, and
/// RenderContext reports GL available with its framebuffer and size.
class OffscreenContext {
public:
    /// Nothing when no offscreen GL is possible here (the reason is logged).
    static std::unique_ptr<OffscreenContext> create(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// "egl-surfaceless" or "sdl-offscreen".
    const std::string& backend() const { return m_backend; }

private:
    OffscreenContext() = default;
    bool makeTarget();

    int m_width = 0, m_height = 0;
    std::string m_backend;
    void* m_eglDisplay = nullptr;
    void* m_eglContext = nullptr;
    void* m_sdlWindow = nullptr;
    void* m_sdlContext = nullptr;
    uint32_t m_fbo = 0, m_color = 0, m_depth = 0;
};

}  // namespace te
