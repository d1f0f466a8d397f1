#include "engine/render/GlEdgeSmoothing.h"

#include <epoxy/gl.h>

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

// The four neighbours, read without filtering (cheap on a software rasteriser), tell whether the
// pixel lies on an edge and which way it runs; flat areas (most of a frame: sky, floor) stop there.
// An edge pixel is blended with its neighbours across the edge, more where the step is steeper,
// and along it by one bilinear tap, which softens the stairs of a slanted edge.
const char* kFragment = R"(
precision highp float;
uniform sampler2D uScene;
uniform vec2 uScale;  // source texels per window pixel
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 size = textureSize(uScene, 0);
    ivec2 p = ivec2(gl_FragCoord.xy * uScale);
    // Bilinear, so a picture smaller than the window is scaled up smoothly (exact at the same size).
    vec4 m = texture(uScene, gl_FragCoord.xy * uScale / vec2(size));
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
    vec2 uv = gl_FragCoord.xy * uScale / vec2(size);
    vec2 step = horizontal ? vec2(0.0, 1.0 / float(size.y)) : vec2(1.0 / float(size.x), 0.0);
    float towards = horizontal ? (abs(ln - lm) >= abs(ls - lm) ? 1.0 : -1.0)
                               : (abs(le - lm) >= abs(lw - lm) ? 1.0 : -1.0);
    fragColor = vec4(texture(uScene, uv + step * towards * blend).rgb, m.a);
}
)";

}  // namespace

GlEdgeSmoothing::~GlEdgeSmoothing() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

bool GlEdgeSmoothing::draw(uint32_t source, int sw, int sh, uint32_t fbo, int fw, int fh) {
    if (!m_program) {
        // A program that failed once fails again: the caller copies the picture as it is instead.
        if (m_buildFailed) return false;
        m_program = linkGlProgram(kVertex, kFragment);
        if (!m_program) {
            Log::error("drawing without edge smoothing");
            m_buildFailed = true;
            return false;
        }
        m_scaleLoc = glGetUniformLocation(m_program, "uScale");
        m_sceneLoc = glGetUniformLocation(m_program, "uScene");
        glGenVertexArrays(1, &m_vao);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, fw, fh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_program);
    glUniform2f(m_scaleLoc, static_cast<float>(sw) / static_cast<float>(fw),
                static_cast<float>(sh) / static_cast<float>(fh));
    glUniform1i(m_sceneLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    return true;
}

}  // namespace te
