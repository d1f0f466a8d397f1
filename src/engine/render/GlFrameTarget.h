#pragma once
// The offscreen target the 3D scene is drawn into when it is multisampled, rendered below the
// window's resolution or filtered afterwards; resolve() copies it into the frame's framebuffer,
// scaled up with linear filtering, or a filter samples its colour texture. Only used while a GL
// context is current.
#include <cstdint>

namespace te {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    /// Makes the target w × h with `samples` (0: none) current for drawing; false when the driver
    /// refused it (then draw into the frame's framebuffer directly). `sampled` (single-sample only)
    /// keeps the colour in a texture that a filter reads (colorTexture).
    bool bind(int w, int h, int samples, bool sampled = false);
    /// The colour texture of a sampled target (0 otherwise), bilinear, clamped at its edges.
    uint32_t colorTexture() const { return m_colorTex; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    /// Copies what was drawn into framebuffer `fbo` of fw × fh and leaves `fbo` bound.
    void resolve(uint32_t fbo, int fw, int fh);
    /// Forgets the GL objects without deleting them (their context is gone).
    void abandon() { m_fbo = m_color = m_depth = m_resolveFbo = m_resolveColor = m_colorTex = 0; }

private:
    void release();
    uint32_t m_fbo = 0, m_color = 0, m_depth = 0;
    uint32_t m_resolveFbo = 0, m_resolveColor = 0;  // single-sample copy when scaling a multisampled target
    uint32_t m_colorTex = 0;
    int m_w = 0, m_h = 0, m_samples = -1;
    bool m_sampled = false;
};

}  // namespace te
