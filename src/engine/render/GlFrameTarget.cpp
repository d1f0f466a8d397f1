/*
 * Keeps one offscreen colour and depth target and rebuilds it only when the requested size, sample
 * count or kind of colour storage changes. bind() comes first and makes the target current; the
 * scene is then drawn, and resolve() copies it out or a reader takes the colour texture. The
 * colour lives in a texture for a sampled target and in a renderbuffer otherwise, and a
 * multisampled target has a second, single-sample framebuffer to resolve through. The recorded
 * size and sample count decide both the reuse and the blit rectangles.
 */
#include "engine/render/GlFrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace te {

GlFrameTarget::~GlFrameTarget() {
    release();
}

// Resets the recorded size and sets the sample count to -1, which no request of 0 or more matches,
// so the next bind() builds afresh.
void GlFrameTarget::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_resolveFbo) glDeleteFramebuffers(1, &m_resolveFbo);
    GLuint rbs[3] = {m_color, m_depth, m_resolveColor};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    if (m_colorTex) glDeleteTextures(1, &m_colorTex);
    abandon();
    m_w = m_h = 0;
    m_samples = -1;
}

bool GlFrameTarget::bind(int w, int h, int samples, bool sampled) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit caps the request, so asking for 8 where it allows 4 gives 4. One sample
    // counts as none, and only a target without multisampling can keep its colour in a texture.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    sampled = sampled && samples == 0;
    if (w != m_w || h != m_h || samples != m_samples || sampled != m_sampled) {
        release();
        m_w = w;
        m_h = h;
        m_samples = samples;
        m_sampled = sampled;
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // Depth and colour get the same sample count, which a complete framebuffer needs; a count
        // of 0 gives ordinary single-sample storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        if (sampled) {
            glGenTextures(1, &m_colorTex);
            glBindTexture(GL_TEXTURE_2D, m_colorTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTex, 0);
        } else {
            glGenRenderbuffers(1, &m_color);
            glBindRenderbuffer(GL_RENDERBUFFER, m_color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("the {}x{} scene target with {} samples is incomplete; drawing without it", w, h, samples);
            release();
            // release() has just cleared these, so they are recorded again: the same request then
            // skips the rebuild, finds no framebuffer and returns false.
            m_w = w;
            m_h = h;
            m_samples = samples;  // do not retry every frame
            m_sampled = sampled;
            return false;
        }
        if (samples > 0) {
            glGenFramebuffers(1, &m_resolveFbo);
            glGenRenderbuffers(1, &m_resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor);
        }
    }
    if (!m_fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void GlFrameTarget::resolve(uint32_t fbo, int fw, int fh) {
    GLuint from = m_fbo;
    // A multisampled picture resolves at its own size into a target of its own format; only then may
    // it be stretched, or copied to a window whose format may differ (OpenGL ES requires both).
    if (m_samples > 0 && m_resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        glBlitFramebuffer(0, 0, m_w, m_h, 0, 0, m_w, m_h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = m_resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    const bool same = fw == m_w && fh == m_h;
    // Equal sizes copy pixel for pixel; another size is filtered linearly while being stretched.
    glBlitFramebuffer(0, 0, m_w, m_h, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

}  // namespace te
