#pragma once
// Device haptics: every request is recorded (tests and the bot read them), and where a game
// controller is connected it rumbles briefly with a strength per kind.
#include <vector>

namespace te {

enum class HapticKind {
    ImpactLight,
    ImpactMedium,
    ImpactHeavy,
    NotificationSuccess,
    NotificationWarning,
    NotificationError,
    SelectionChange,
};

class Haptics {
public:
    /// Plays one haptic of this kind.
    static void play(HapticKind kind);
    /// Every request since the last clear, in order.
    static std::vector<HapticKind> requests();
    static void clear();
};

}  // namespace te
