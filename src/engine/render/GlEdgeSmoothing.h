#pragma once
// Anti-aliasing as a pass over the finished picture (in the manner of FXAA): where the brightness
// changes sharply, the pixel is blended along the edge. On a software rasteriser it costs a small
// part of what multisampling costs, which shades and stores every pixel several times. Private to
// the GL side of the renderer; only used while a GL context is current.
#include <array>
#include <cstdint>
#include <functional>

namespace te {

class GlEdgeSmoothing {
public:
    GlEdgeSmoothing() = default;
    ~GlEdgeSmoothing();
    GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;
    GlEdgeSmoothing& operator=(const GlEdgeSmoothing&) = delete;

    /// Draws texture `source` (sw × sh texels) smoothed over all of framebuffer `fbo` (fw × fh) and
    /// leaves `fbo` bound; false when a program cannot be built (nothing drawn). A source smaller
    /// than the framebuffer is smoothed at its own size and then scaled up, each texel repeated when
    /// the framebuffer holds a whole number of pixels per texel, else filtered: the edges are found
    /// among the source's texels either way, and the neighbours are read once per texel instead of
    /// once per window pixel (at a density of 2, less than half the texture reads of smoothing at
    /// the window's size).
    /// Only `area` of the source (x0, y0, x1, y1 texels, bottom-up) can hold edges: the rest is
    /// copied as it is when the source is scaled, or drawn by `background` (called with the window
    /// bound and a scissor set) when given.
    bool draw(uint32_t source, int sw, int sh, uint32_t fbo, int fw, int fh, const std::array<int, 4>& area,
              const std::function<void()>& background = {});
    /// Forgets the GL objects without deleting them (their context is gone).
    void abandon() { m_program = m_copyProgram = m_vao = m_nearest = m_midFbo = m_midTex = 0; }

private:
    bool build();
    /// The sw × sh texture the smoothed picture is scaled up from, with its framebuffer.
    bool ensureMiddle(int sw, int sh);
    void release();

    uint32_t m_program = 0, m_copyProgram = 0, m_vao = 0, m_nearest = 0;  // m_nearest: a sampler
    uint32_t m_midFbo = 0, m_midTex = 0;
    int m_midW = 0, m_midH = 0;
    int m_sceneLoc = -1, m_copyScaleLoc = -1, m_copySceneLoc = -1;
    bool m_buildFailed = false, m_midFailed = false;
};

}  // namespace te
