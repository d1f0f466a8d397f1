#pragma once
#include <cstdint>

namespace te {

/// Whether an OpenGL context is current on this thread (the window's or an offscreen one). With the
/// null backend (headless without a screenshot) nothing may call OpenGL; every drawing layer checks this.
class RenderContext {
public:
    static bool glAvailable();
    /// Set by the backend that made a context current (or released it).
    static void setGlAvailable(bool on);
    /// Size of the drawable in pixels (may differ from the window's logical size).
    static int drawableWidth();
    static int drawableHeight();
    /// The window's size in its own (logical) pixels, which a high-density display shows with more
    /// drawable pixels each; 0 × 0 when unknown (offscreen), meaning the same as the drawable.
    static int logicalWidth();
    static int logicalHeight();
    static void setLogicalSize(int w, int h);
    static void setDrawableSize(int w, int h);
    /// The framebuffer the frame is drawn into: 0 for a window, the offscreen target otherwise.
    static uint32_t framebuffer();
    static void setFramebuffer(uint32_t fbo);
    /// Changes whenever a new context is made current; GL objects made under another id are stale.
    static uint64_t contextId();
    /// Called by a backend right after it made a new context current; returns the new id.
    static uint64_t newContext();
};

}  // namespace te
