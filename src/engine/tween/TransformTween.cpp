/*
 * Describes changes of a Transform as Tweens: each function hands Tween::to the owning object, a
 * getter, a setter, the end value and the duration, and moves nothing itself. World and local
 * forms differ only in the accessors they capture. The single-axis moves share axisTween, and the
 * rotations choose between Euler angles and quaternions, which decides the path taken.
 */
#include "engine/tween/TransformTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace te {

namespace {
// The lambdas keep a raw pointer: the tween never calls them once the object is gone.
Object* owner(Transform& t) {
    return &t.gameObject();
}

// Axis is the index of the vector component: 0 for x, 1 for y, 2 for z.
template <int Axis>
Tween axisTween(Transform& t, float end, float duration, bool world) {
    Transform* p = &t;
    // The deduced return type is a plain float, a copy, so no reference into the temporary vector
    // gets out.
    auto get = [p, world] { return (world ? p->position() : p->localPosition())[Axis]; };
    auto set = [p, world](float v) {
        // Reads the position anew on each call and replaces one component, so moveX and moveY can
        // run on the same Transform together.
        Vector3 pos = world ? p->position() : p->localPosition();
        pos[Axis] = v;
        world ? p->setPosition(pos) : p->setLocalPosition(pos);
    };
    return Tween::to(owner(t), get, set, end, duration);
}
}  // namespace

Tween TransformTween::move(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    // The setter writes all three components, so it overwrites what a single-axis tween set on the
    // same Transform just before.
    return Tween::to(
        owner(t), [p] { return p->position(); }, [p](const Vector3& v) { p->setPosition(v); }, end, duration);
}
Tween TransformTween::moveX(Transform& t, float end, float duration) {
    return axisTween<0>(t, end, duration, true);
}
Tween TransformTween::moveY(Transform& t, float end, float duration) {
    return axisTween<1>(t, end, duration, true);
}
Tween TransformTween::moveZ(Transform& t, float end, float duration) {
    return axisTween<2>(t, end, duration, true);
}

Tween TransformTween::localMove(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return Tween::to(
        owner(t), [p] { return p->localPosition(); }, [p](const Vector3& v) { p->setLocalPosition(v); }, end,
        duration);
}
Tween TransformTween::localMoveX(Transform& t, float end, float duration) {
    return axisTween<0>(t, end, duration, false);
}
Tween TransformTween::localMoveY(Transform& t, float end, float duration) {
    return axisTween<1>(t, end, duration, false);
}
Tween TransformTween::localMoveZ(Transform& t, float end, float duration) {
    return axisTween<2>(t, end, duration, false);
}

Tween TransformTween::scale(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return Tween::to(
        owner(t), [p] { return p->localScale(); }, [p](const Vector3& v) { p->setLocalScale(v); }, end,
        duration);
}
Tween TransformTween::scale(Transform& t, float uniformEnd, float duration) {
    // Vector3 with one argument fills all three components, so 0.5 ends at (0.5, 0.5, 0.5) even
    // when the scale started uneven.
    return scale(t, Vector3(uniformEnd), duration);
}

Tween TransformTween::rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    // Euler angles are interpolated as plain numbers, so going from 0 to 720 degrees about one
    // axis makes two full turns. As a quaternion, 720 degrees is the same as no turn.
    if (mode == RotateMode::FastBeyond360)
        return Tween::to(
            owner(t), [p] { return p->eulerAngles(); }, [p](const Vector3& e) { p->setEulerAngles(e); },
            endEuler, duration);
    // Quaternions take the shortest path: from 0, an end of 270 degrees about one axis turns 90
    // degrees the other way.
    return Tween::to(
        owner(t), [p] { return p->rotation(); }, [p](const Quaternion& q) { p->setRotation(q); },
        Rotation::Euler(endEuler), duration);
}

Tween TransformTween::localRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    // The same choice as in rotate(), made on the rotation relative to the parent.
    if (mode == RotateMode::FastBeyond360)
        return Tween::to(
            owner(t), [p] { return p->localEulerAngles(); },
            [p](const Vector3& e) { p->setLocalEulerAngles(e); }, endEuler, duration);
    return localRotateQuaternion(t, Rotation::Euler(endEuler), duration);
}

// Takes the end without a detour through Euler angles; localRotate() joins here once it has
// converted its angles. The interpolation is a slerp, which expects unit quaternions, so pass a
// normalized end.
Tween TransformTween::localRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    Transform* p = &t;
    return Tween::to(
        owner(t), [p] { return p->localRotation(); }, [p](const Quaternion& q) { p->setLocalRotation(q); },
        end, duration);
}

}  // namespace te
