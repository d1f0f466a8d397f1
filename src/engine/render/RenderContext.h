#pragma once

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
    static void setDrawableSize(int w, int h);
};

}  // namespace te
