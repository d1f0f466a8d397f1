/*
 * Copies the frame's pixels from OpenGL into a Picture, turning the rows over on the way.
 */
#include "engine/render/FrameCapture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace te {

Picture FrameCapture::read(int w, int h) {
    if (!RenderContext::glAvailable() || w <= 0 || h <= 0) return {};
    Picture img(w, h);
    std::vector<uint8_t> raw(img.pixels.size());
    glBindFramebuffer(GL_FRAMEBUFFER, RenderContext::framebuffer());
    // Only the window's own framebuffer has a back buffer to select.
    if (RenderContext::framebuffer() == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(w) * 4;
    // OpenGL delivers the bottom row first: with h = 3, picture row 0 comes from raw row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * row], row,
                    &img.pixels[static_cast<size_t>(y) * row]);
    return img;
}

Picture FrameCapture::read() {
    return read(RenderContext::drawableWidth(), RenderContext::drawableHeight());
}

}  // namespace te
