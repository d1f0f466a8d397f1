#pragma once
// Conversions between the engine's math types and Bullet's. Private to the physics module: only its
// .cpp files include this (it brings in Bullet's headers).
#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"

namespace te::detail {

inline btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace te::detail
