#pragma once
// Conversions between our math types (GLM) and Bullet's, component by component.
//
// Both sides use the same numbers for the same points and rotations, so a conversion never
// flips an axis: our world is left-handed (+Z forward) and Bullet does not care about handedness.
// Internal to the physics module.

#include <LinearMath/btTransform.h>

#include "platform/engine/core/Math.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
/// glm stores (w, x, y, z) in its constructor and Bullet takes (x, y, z, w).
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
/// A pure translation.
inline btTransform Offset(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}

}  // namespace engine
