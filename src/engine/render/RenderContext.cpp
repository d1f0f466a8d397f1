/*
 * Holds the process-wide facts drawing code needs about its GL target: whether GL may be called,
 * which framebuffer to draw into and how large it is. The setters only store what they are told;
 * nothing here calls OpenGL.
 */
#include "engine/render/RenderContext.h"

namespace te {

namespace {
bool g_gl = false;
int g_w = 0, g_h = 0;
int g_logicalW = 0, g_logicalH = 0;
uint32_t g_fbo = 0;
uint64_t g_context = 0;
}  // namespace

bool RenderContext::glAvailable() {
    return g_gl;
}
void RenderContext::setGlAvailable(bool on) {
    g_gl = on;
}
int RenderContext::logicalWidth() {
    return g_logicalW;
}
int RenderContext::logicalHeight() {
    return g_logicalH;
}
void RenderContext::setLogicalSize(int w, int h) {
    g_logicalW = w;
    g_logicalH = h;
}

int RenderContext::drawableWidth() {
    return g_w;
}
int RenderContext::drawableHeight() {
    return g_h;
}
void RenderContext::setDrawableSize(int w, int h) {
    g_w = w;
    g_h = h;
}
uint32_t RenderContext::framebuffer() {
    return g_fbo;
}
void RenderContext::setFramebuffer(uint32_t fbo) {
    g_fbo = fbo;
}
uint64_t RenderContext::contextId() {
    return g_context;
}
// Incremented before returning, so the first context gets 1 and 0 means none yet.
uint64_t RenderContext::newContext() {
    return ++g_context;
}

}  // namespace te
