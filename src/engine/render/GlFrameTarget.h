#pragma once
// The offscreen target the 3D scene is drawn into when it is multisampled or rendered below the
// window's resolution; resolve() copies it into the frame's framebuffer, scaled up with linear
// filtering. Only used while a GL context is current.
#include <cstdint>

namespace te {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    /// Makes the target w × h with `samples` (0: none) current for drawing; false when the driver
    /// refused it (then draw into the frame's framebuffer directly).
    bool bind(int w, int h, int samples);
    /// Copies what was drawn into framebuffer `fbo` of fw × fh and leaves `fbo` bound.
    void resolve(uint32_t fbo, int fw, int fh);
    /// Forgets the GL objects without deleting them (their context is gone).
    void abandon() { m_fbo = m_color = m_depth = m_resolveFbo = m_resolveColor = 0; }

private:
    void release();
    uint32_t m_fbo = 0, m_color = 0, m_depth = 0;
    uint32_t m_resolveFbo = 0, m_resolveColor = 0;  // single-sample copy when scaling a multisampled target
    int m_w = 0, m_h = 0, m_samples = -1;
};

}  // namespace te
