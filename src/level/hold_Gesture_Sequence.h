#pragma once
// The animated hand-and-ring hint of the tutorial windows: one of three looping gesture animations
// (tap, hold, fixed tap), played on the real clock for exactly as long as its object is active.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace te {
class GameObject;
class Image;
}  // namespace te

namespace tessera {

enum class GESTURETYPE { TAP = 0, HOLD = 1, TAP_FIXED = 2 };

class hold_Gesture_Sequence : public te::Component {
public:
    GESTURETYPE type = GESTURETYPE::TAP;
    te::Ref<te::GameObject> handObject;
    te::Ref<te::GameObject> ringObject;
    te::Ref<te::Image> ringImage;   ///< its alpha is animated
    te::Ref<te::Image> spr1, spr2;  ///< finger up and finger down of the fixed tap
    float sequenceSpeed = 1;        ///< multiplies every duration and delay (but the fixed tap's last step)
    te::Sequence mySequence;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Play();
    void buildTap(float holdDelay, float growTime, float alphaTime, float holdTime, float endScale);
    void buildTapFixed();
};

}  // namespace tessera
