/*
 * Keeps an offscreen colour and depth target for the scene and copies its picture to another
 * framebuffer. bind() rebuilds the buffers when the size or sample count changes, drawing follows,
 * and resolve() then delivers the result. With multisampling, a second single-sample framebuffer
 * stands between the two.
 */
#include "engine/render/GlFrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace te {

GlFrameTarget::~GlFrameTarget() {
    release();
}

// Needs the GL context that made the objects to be current. Resetting the size and sample count
// makes the next bind() build again.
void GlFrameTarget::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_resolveFbo) glDeleteFramebuffers(1, &m_resolveFbo);
    GLuint rbs[3] = {m_color, m_depth, m_resolveColor};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    abandon();
    m_w = m_h = 0;
    m_samples = -1;
}

bool GlFrameTarget::bind(int w, int h, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples with a limit of 4 gives 4. One sample becomes 0, so it shares the
    // path without a resolve buffer and does not count as a change from 0.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    if (w != m_w || h != m_h || samples != m_samples) {
        release();
        m_w = w;
        m_h = h;
        m_samples = samples;
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("the {}x{} scene target with {} samples is incomplete; drawing without it", w, h, samples);
            release();
            m_w = w;
            m_h = h;
            m_samples = samples;  // do not retry every frame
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
    // Zero here means that an earlier attempt with this size and sample count failed; the caller
    // then draws without the target.
    if (!m_fbo) return false;
    // Building the resolve buffer leaves its framebuffer bound, so the scene's own is bound again.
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
    // Equal sizes copy pixel for pixel; otherwise, as from 800x600 to 1600x1200, linear filtering
    // smooths the stretch.
    const bool same = fw == m_w && fh == m_h;
    glBlitFramebuffer(0, 0, m_w, m_h, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    // The blits used separate read and draw bindings; this points both at the destination for
    // whatever is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

}  // namespace te
