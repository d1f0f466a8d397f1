#include "engine/platform/sdl/WindowPlatform.h"

#include <SDL.h>

namespace tessera {

double pixelDensity(int drawable, int window) {
    return window > 0 && drawable > 0 ? double(drawable) / double(window) : 1.0;
}

const char* requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    return "OpenGL 3.3 core";
}

void configureGlContext() {
    SDL_GL_SetSwapInterval(0);  // the loop paces to the target frame rate itself
}

FramePacer::FramePacer() : m_lastTick(SDL_GetPerformanceCounter()), m_nextDue(m_lastTick) {}

double FramePacer::pace(int targetFps) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    if (targetFps > 0) {
        Uint64 period = freq / Uint64(targetFps);
        m_nextDue += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (m_nextDue + period < now) m_nextDue = now;  // far behind (a stall): do not try to catch up
        while (now < m_nextDue) {
            Uint64 left = m_nextDue - now;
            // Sleep for most of the wait, spin the last millisecond for an even frame rhythm.
            if (left * 1000 / freq > 1) SDL_Delay(Uint32(left * 1000 / freq - 1));
            now = SDL_GetPerformanceCounter();
        }
    } else {
        m_nextDue = SDL_GetPerformanceCounter();
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - m_lastTick) / double(freq);
    m_lastTick = now;
    return dt;
}

}  // namespace tessera
