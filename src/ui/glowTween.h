#pragma once
// A light streak that sweeps across a button now and then: from local x = -offset to +offset in
// `speed` seconds, after a random pause between minDelay and maxDelay (none when isInstant).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace te {
class RectTransform;
}

namespace tessera {

class glowTween : public te::Component {
public:
    te::Ref<te::RectTransform> childGlow;  ///< the streak
    float offset = 200;                    ///< local x distance from the centre to each end
    float speed = 0.6f;                    ///< seconds per sweep
    float minDelay = 1.5f, maxDelay = 3.5f;
    bool canAnimate = false;
    bool isInstant = false;
    uint32_t seed = 7;  ///< of its own pauses (the shared generator belongs to the board)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// A sweep at once, without the random pause.
    void StartInstant();

private:
    te::Routine Sweeps();
    void setX(float x);
    te::Random m_random;
    te::Tween m_move;
    te::RoutineId m_sweeps;
};

}  // namespace tessera
