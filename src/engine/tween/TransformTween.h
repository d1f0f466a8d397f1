#pragma once
// Tweens of a transform's position, scale and rotation. The transform's object is the target:
// destroying it ends the tween.
//
//   te::TransformTween::localMove(t, {0, 25, -20}, 0.4f).setEase(te::Ease::InOutSine);
//   te::TransformTween::move(cube, hole, 6.5f).setSpeedBased();              // 6.5 units per second
//   te::TransformTween::localRotate(t, {0, 0, 0}, 0.5f, te::RotateMode::FastBeyond360);
//   te::TransformTween::localRotate(t, {0, 720, 0}, 1, te::RotateMode::FastBeyond360).setRelative();
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace te {

class Transform;

/// How a rotation tween turns.
enum class RotateMode {
    /// Along the shortest path to the end rotation (never more than 180 degrees).
    Fast,
    /// Each Euler angle straight from its current value (0 … 360) to the end angle, so a
    /// relative end turns the whole angle, even beyond 360 degrees.
    FastBeyond360,
};

/// Shortcuts for tweens of Transform values.
class TransformTween {
public:
    /// World position.
    static Tween move(Transform& t, const Vector3& end, float duration);
    /// One world axis; the other two stay as they are at each frame.
    static Tween moveX(Transform& t, float end, float duration);
    static Tween moveY(Transform& t, float end, float duration);
    static Tween moveZ(Transform& t, float end, float duration);
    /// Local position.
    static Tween localMove(Transform& t, const Vector3& end, float duration);
    static Tween localMoveX(Transform& t, float end, float duration);
    static Tween localMoveY(Transform& t, float end, float duration);
    static Tween localMoveZ(Transform& t, float end, float duration);
    /// Local scale.
    static Tween scale(Transform& t, const Vector3& end, float duration);
    static Tween scale(Transform& t, float uniformEnd, float duration);
    /// World rotation to Euler angles in degrees.
    static Tween rotate(Transform& t, const Vector3& endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    /// Local rotation to Euler angles in degrees.
    static Tween localRotate(Transform& t, const Vector3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Local rotation to a quaternion, the shortest way; relative multiplies onto the start.
    static Tween localRotateQuaternion(Transform& t, const Quaternion& end, float duration);
};

}  // namespace te
