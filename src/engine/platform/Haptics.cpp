#include "engine/platform/Haptics.h"

#include <iterator>
#include <mutex>

#include "engine/platform/Device.h"

namespace te {

namespace {
std::mutex g_mutex;
std::vector<HapticKind> g_requests;

// The rumble of each kind, in HapticKind's order: strength 0 … 1 and length in milliseconds.
struct Rumble {
    float strength;
    int ms;
};
constexpr Rumble kRumbles[] = {
    {0.25f, 20},  // ImpactLight
    {0.5f, 30},   // ImpactMedium
    {0.9f, 45},   // ImpactHeavy
    {0.5f, 60},   // NotificationSuccess
    {0.7f, 80},   // NotificationWarning
    {0.9f, 100},  // NotificationError
    {0.15f, 10},  // SelectionChange
};
static_assert(std::size(kRumbles) == static_cast<size_t>(HapticKind::SelectionChange) + 1,
              "one rumble per kind");
}  // namespace

void Haptics::play(HapticKind kind) {
    {
        std::lock_guard lock(g_mutex);
        g_requests.push_back(kind);
    }
    const auto i = static_cast<size_t>(kind);
    const Rumble r = i < std::size(kRumbles) ? kRumbles[i] : Rumble{0, 0};
    deviceRumble(r.strength, r.ms);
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
