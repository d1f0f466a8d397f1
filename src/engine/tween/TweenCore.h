#pragma once
// The state of one tween or sequence, kept by the TweenSystem; callers hold Tween handles.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenValue.h"

namespace te {

/// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// One tween (a value over time) or sequence (tweens and callbacks on a timeline).
struct TweenCore {
    /// A part of a sequence: a nested tween, or a callback when slot is 0.
    struct Part {
        double at = 0;
        uint32_t slot = 0;
        uint64_t serial = 0;
        std::function<void()> callback;
    };

    uint64_t serial = 0;  // 0: free slot
    bool isSequence = false;
    bool killed = false;
    uint32_t parent = 0;  // slot of the owning sequence, 0 when top level

    Ref<Object> target;
    bool hasTarget = false;
    std::unique_ptr<TweenValue> value;

    // Settings.
    float delay = 0;
    double duration = 0;  // one loop; the speed until start for speed-based tweens
    Ease ease = Easing::kDefault;
    int loops = 1;  // -1: forever
    LoopType loopType{};
    bool speedBased = false;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;

    // Play state.
    double elapsedDelay = 0;
    bool delayDone = false;
    bool started = false;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool freshLoop = true;  // sequence callbacks at the loop start are still due
    double time = 0;        // elapsed, all loops
    int loop = 0;           // index of the current loop
    int completedLoops = 0;
    int createdFrame = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<Part> parts;
    double lastInsertAt = 0;

    double fullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
};

}  // namespace te
