#include "engine/render/GlEdgeSmoothing.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"

namespace te {

namespace {

const char* kVertex = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Runs at the picture's own size, one fragment per texel. The four neighbours, read without
// filtering (cheap on a software rasteriser), tell whether the pixel lies on an edge and which way it
// runs; flat areas (most of a frame: sky, floor) stop there. An edge pixel is blended with its
// neighbours across the edge, more where the step is steeper, and along it by one bilinear tap,
// which softens the stairs of a slanted edge.
const char* kFragment = R"(
precision highp float;
uniform sampler2D uScene;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 size = textureSize(uScene, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 m = texelFetch(uScene, p, 0);
    ivec2 top = size - 1;
    vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), top), 0).rgb;
    vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), top), 0).rgb;
    vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lm = luma(m.rgb), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    if (range < max(0.05, hi * 0.125)) {
        fragColor = m;
        return;
    }
    // How far the pixel stands out from the mean of its neighbours: the blend of a stair step.
    float blend = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / range, 0.0, 1.0);
    blend = blend * blend * 0.75;
    bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec2 uv = gl_FragCoord.xy / vec2(size);
    vec2 step = horizontal ? vec2(0.0, 1.0 / float(size.y)) : vec2(1.0 / float(size.x), 0.0);
    float towards = horizontal ? (abs(ln - lm) >= abs(ls - lm) ? 1.0 : -1.0)
                               : (abs(le - lm) >= abs(lw - lm) ? 1.0 : -1.0);
    fragColor = vec4(texture(uScene, uv + step * towards * blend).rgb, m.a);
}
)";

// The smoothed picture scaled up to the window: one tap per window pixel.
const char* kCopyFragment = R"(
precision highp float;
uniform sampler2D uScene;
uniform vec2 uScale;  // 1 / the window's size
out vec4 fragColor;
void main() { fragColor = texture(uScene, gl_FragCoord.xy * uScale); }
)";

void fullScreenTriangle(uint32_t vao) {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace

GlEdgeSmoothing::~GlEdgeSmoothing() {
    if (m_program) glDeleteProgram(m_program);
    if (m_copyProgram) glDeleteProgram(m_copyProgram);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_nearest) glDeleteSamplers(1, &m_nearest);
    release();
}

void GlEdgeSmoothing::release() {
    if (m_midFbo) glDeleteFramebuffers(1, &m_midFbo);
    if (m_midTex) glDeleteTextures(1, &m_midTex);
    m_midFbo = m_midTex = 0;
    m_midW = m_midH = 0;
}

bool GlEdgeSmoothing::build() {
    if (m_program) return true;
    // A program that failed once fails again: the caller copies the picture as it is instead.
    if (m_buildFailed) return false;
    m_program = linkGlProgram(kVertex, kFragment);
    m_copyProgram = m_program ? linkGlProgram(kVertex, kCopyFragment) : 0;
    if (!m_copyProgram) {
        Log::error("drawing without edge smoothing");
        if (m_program) glDeleteProgram(m_program);
        m_program = 0;
        m_buildFailed = true;
        return false;
    }
    m_sceneLoc = glGetUniformLocation(m_program, "uScene");
    m_copyScaleLoc = glGetUniformLocation(m_copyProgram, "uScale");
    m_copySceneLoc = glGetUniformLocation(m_copyProgram, "uScene");
    glGenVertexArrays(1, &m_vao);
    glGenSamplers(1, &m_nearest);
    glSamplerParameteri(m_nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_nearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_nearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool GlEdgeSmoothing::ensureMiddle(int sw, int sh) {
    if (m_midFbo && sw == m_midW && sh == m_midH) return true;
    // An incomplete target at this size stays so: not retried every frame.
    if (m_midFailed && sw == m_midW && sh == m_midH) return false;
    release();
    m_midW = sw;
    m_midH = sh;
    glGenTextures(1, &m_midTex);
    glBindTexture(GL_TEXTURE_2D, m_midTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_midFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_midFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_midTex, 0);
    m_midFailed = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    if (m_midFailed) {
        Log::error("the {}x{} edge smoothing target is incomplete; drawing without smoothing", sw, sh);
        release();
        m_midW = sw;
        m_midH = sh;
        return false;
    }
    return true;
}

bool GlEdgeSmoothing::draw(uint32_t source, int sw, int sh, uint32_t fbo, int fw, int fh,
                           const std::array<int, 4>& area, const std::function<void()>& background) {
    if (!build()) return false;
    const bool scaled = sw != fw || sh != fh;
    if (scaled && !ensureMiddle(sw, sh)) return false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Scaled, only the area is smoothed (with a margin: its border pixels' neighbours lie outside)
    // and the rest of the window is copied from the source, which there holds the same flat pixels.
    // Unscaled, the pass writes the window itself, so it covers all of it.
    const int m = 3;
    const int x0 = scaled ? std::max(area[0] - m, 0) : 0, y0 = scaled ? std::max(area[1] - m, 0) : 0;
    const int x1 = scaled ? std::min(area[2] + m, sw) : sw, y1 = scaled ? std::min(area[3] + m, sh) : sh;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m_midFbo : fbo);
    glViewport(0, 0, sw, sh);
    glActiveTexture(GL_TEXTURE0);
    if (x1 > x0 && y1 > y0) {
        glUseProgram(m_program);
        glUniform1i(m_sceneLoc, 0);
        glBindTexture(GL_TEXTURE_2D, source);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        fullScreenTriangle(m_vao);
        glDisable(GL_SCISSOR_TEST);
    }
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, fw, fh);
        glUseProgram(m_copyProgram);
        glUniform2f(m_copyScaleLoc, 1.0f / static_cast<float>(fw), 1.0f / static_cast<float>(fh));
        glUniform1i(m_copySceneLoc, 0);
        // A whole number of window pixels per texel (a density of 2 or 3) repeats each texel, as a
        // display of that lower density would show it: a quarter less work than filtering on a
        // software rasteriser. Other ratios are filtered, so texels do not come out unevenly sized.
        const bool whole = fw % sw == 0 && fh % sh == 0 && fw / sw == fh / sh;
        glBindSampler(0, whole ? m_nearest : 0);
        // The smoothed part in window pixels, a texel inside the smoothed texels so that a filtered
        // read stays among them.
        const int in = m - 1;
        const int wx0 = x1 > x0 ? (std::max(area[0] - in, 0) * fw + sw - 1) / sw : 0;
        const int wy0 = x1 > x0 ? (std::max(area[1] - in, 0) * fh + sh - 1) / sh : 0;
        const int wx1 = x1 > x0 ? std::max(std::min(area[2] + in, sw) * fw / sw, wx0) : 0;
        const int wy1 = x1 > x0 ? std::max(std::min(area[3] + in, sh) * fh / sh, wy0) : 0;
        glEnable(GL_SCISSOR_TEST);
        auto copy = [&](uint32_t tex, int ax, int ay, int bx, int by) {
            if (bx <= ax || by <= ay) return;
            glBindTexture(GL_TEXTURE_2D, tex);
            glScissor(ax, ay, bx - ax, by - ay);
            fullScreenTriangle(m_vao);
        };
        copy(m_midTex, wx0, wy0, wx1, wy1);
        // Around the area lies only the background, drawn afresh at the window's size where the
        // caller can: cheaper than reading the scene's texels.
        const int bands[4][4] = {{0, 0, fw, wy0}, {0, wy1, fw, fh}, {0, wy0, wx0, wy1}, {wx1, wy0, fw, wy1}};
        for (const auto& b : bands) {
            if (!background) {
                copy(source, b[0], b[1], b[2], b[3]);
            } else if (b[2] > b[0] && b[3] > b[1]) {
                glScissor(b[0], b[1], b[2] - b[0], b[3] - b[1]);
                background();
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glBindSampler(0, 0);
    }
    glUseProgram(0);
    return true;
}

}  // namespace te
