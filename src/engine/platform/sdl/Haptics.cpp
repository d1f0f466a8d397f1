/*
 * Records each haptic request in a shared list, then turns it into a short rumble on the connected
 * game controllers. play appends the kind under the mutex, asks rumbleFor for strength and length,
 * and hands both to rumbleControllers. requests and clear take the same mutex.
 */
#include "engine/platform/sdl/Haptics.h"

#include <SDL.h>

#include <mutex>

namespace te {

namespace {
std::mutex g_mutex;
std::vector<HapticKind> g_requests;

void rumbleControllers(float strength, int ms) {
    // Only when the app initialised the controller subsystem (the window loop does); a headless
    // run never touches devices.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Scales 0 … 1 to SDL's 16-bit motor range: 0.25 gives 16383, and a strength above 1 would not
    // fit.
    const auto level = static_cast<Uint16>(strength * 0xffff);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The loop counts device indices, but open controllers are looked up by instance ID, so
        // one already open is reused.
        SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!c) c = SDL_GameControllerOpen(i);  // stays open for later taps; SDL closes it at quit
        if (c) SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(ms));
    }
}
}  // namespace

void Haptics::rumbleFor(HapticKind kind, float& strength, int& ms) {
    switch (kind) {
        case HapticKind::ImpactLight:
            strength = 0.25f, ms = 20;
            return;
        case HapticKind::ImpactMedium:
            strength = 0.5f, ms = 30;
            return;
        case HapticKind::ImpactHeavy:
            strength = 0.9f, ms = 45;
            return;
        case HapticKind::NotificationSuccess:
            strength = 0.5f, ms = 60;
            return;
        case HapticKind::NotificationWarning:
            strength = 0.7f, ms = 80;
            return;
        case HapticKind::NotificationError:
            strength = 0.9f, ms = 100;
            return;
        case HapticKind::SelectionChange:
            strength = 0.15f, ms = 10;
            return;
    }
    // Reached only by a value outside the enum; both outputs are still set, to no rumble.
    strength = 0, ms = 0;
}

void Haptics::play(HapticKind kind) {
    {
        // The lock ends with this block, so the SDL calls below run without it.
        std::lock_guard lock(g_mutex);
        g_requests.push_back(kind);
    }
    float strength;
    int ms;
    rumbleFor(kind, strength, ms);
    rumbleControllers(strength, ms);
}

std::vector<HapticKind> Haptics::requests() {
    std::lock_guard lock(g_mutex);
    return g_requests;
}

void Haptics::clear() {
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

}  // namespace te
