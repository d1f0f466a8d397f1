#include "engine/platform/Device.h"

#include <SDL.h>

#include <cstdlib>

namespace te {

std::string devicePlatform() {
    return SDL_GetPlatform();
}

std::string devicePreferredLocale() {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string out;
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
        SDL_free(list);
        if (!out.empty()) return out;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

void deviceOpenURL(const std::string& url) {
    // SDL hands the link to xdg-open; it reports success whatever happens, so there is nothing to check.
    SDL_OpenURL(url.c_str());
}

void deviceRumble(float strength, int ms) {
    // Only when the app initialised the controller subsystem (the window loop does); a headless
    // run never touches devices.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const auto level = static_cast<Uint16>(strength * 0xffff);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!c) c = SDL_GameControllerOpen(i);  // stays open for later taps; SDL closes it at quit
        if (c) SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(ms));
    }
}

}  // namespace te
