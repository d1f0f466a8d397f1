#include "engine/platform/Haptics.h"

#include <mutex>

#include "engine/platform/Device.h"

namespace te {

namespace {
std::mutex g_mutex;
std::vector<HapticKind> g_requests;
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
    strength = 0, ms = 0;
}

void Haptics::play(HapticKind kind) {
    {
        std::lock_guard lock(g_mutex);
        g_requests.push_back(kind);
    }
    float strength;
    int ms;
    rumbleFor(kind, strength, ms);
    deviceRumble(strength, ms);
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
