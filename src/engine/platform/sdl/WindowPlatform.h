#pragma once
// What differs between a desktop window and the page's canvas, chosen at build time:
// WindowPlatform.cpp on the desktop, web/WebWindowPlatform.cpp in the page.

namespace tessera {

/// Sets SDL's GL attributes for the context this platform draws with, before the window is made;
/// returns the context's name for messages.
const char* requestGlContext();
/// Settles the new context's swapping (the desktop loop paces itself; the browser paces the page).
void configureGlContext();

/// Drawable pixels per pixel of the window's own size; `drawable` and `window` are SDL's two widths.
double pixelDensity(int drawable, int window);

/// Waits until the next frame is due and measures the real time between frames.
class FramePacer {
public:
    FramePacer();
    /// Waits until the next frame is due at `targetFps` (none when it is 0 or less) and returns
    /// the real seconds since the previous call.
    double pace(int targetFps);

private:
    unsigned long long m_lastTick = 0, m_nextDue = 0;
};

}  // namespace tessera
