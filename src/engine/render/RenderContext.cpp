#include "engine/render/RenderContext.h"

namespace te {

namespace {
bool g_gl = false;
int g_w = 0, g_h = 0;
}  // namespace

bool RenderContext::glAvailable() { return g_gl; }
void RenderContext::setGlAvailable(bool on) { g_gl = on; }
int RenderContext::drawableWidth() { return g_w; }
int RenderContext::drawableHeight() { return g_h; }
void RenderContext::setDrawableSize(int w, int h) {
    g_w = w;
    g_h = h;
}

}  // namespace te
