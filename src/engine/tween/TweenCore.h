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

    // What every frame reads comes first, to keep it on few cache lines.
    uint64_t serial = 0;  // 0: free slot
    uint32_t parent = 0;  // slot of the owning sequence, 0 when top level
    int createdFrame = 0;
    bool isSequence = false;
    bool killed = false;
    bool hasTarget = false;
    bool playing = true;
    bool delayDone = false;
    bool started = false;
    bool backwards = false;
    bool complete = false;
    bool ignoreTimeScale = false;
    bool freshLoop = true;  // sequence callbacks at the loop start are still due
    LoopType loopType{};
    Ease ease = Easing::kDefault;
    int loops = 1;  // -1: forever
    int loop = 0;   // index of the current loop
    int completedLoops = 0;
    double duration = 0;  // one loop; the speed until start for speed-based tweens
    double time = 0;      // elapsed, all loops
    Ref<Object> target;
    std::unique_ptr<TweenValue> value;
    std::function<void()> onUpdate;

    // Set-up and the rest of the state.
    float delay = 0;
    double elapsedDelay = 0;
    bool speedBased = false;
    bool relative = false;
    bool autoKill = true;
    std::function<void()> onStart, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<Part> parts;
    double lastInsertAt = 0;

    double fullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
};

}  // namespace te
