#pragma once
// Anti-aliasing as a pass over the finished picture (in the manner of FXAA): where the brightness
// changes sharply, the pixel is blended along the edge. On a software rasteriser it costs a small
// part of what multisampling costs, which shades and stores every pixel several times. Private to
// the GL side of the renderer; only used while a GL context is current.
#include <cstdint>

namespace te {

class GlEdgeSmoothing {
public:
    GlEdgeSmoothing() = default;
    ~GlEdgeSmoothing();
    GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;
    GlEdgeSmoothing& operator=(const GlEdgeSmoothing&) = delete;

    /// Draws texture `source` (sw × sh texels, bilinear) smoothed over all of framebuffer `fbo`
    /// (fw × fh) and leaves `fbo` bound; false when the program cannot be built (nothing drawn).
    bool draw(uint32_t source, int sw, int sh, uint32_t fbo, int fw, int fh);
    /// Forgets the GL objects without deleting them (their context is gone).
    void abandon() { m_program = m_vao = 0; }

private:
    uint32_t m_program = 0, m_vao = 0;
    int m_scaleLoc = -1, m_sceneLoc = -1;
    bool m_buildFailed = false;
};

}  // namespace te
