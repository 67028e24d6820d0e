#pragma once
// The exact ray tests of the physics' ray casts: where a ray first enters a box, sphere or
// capsule. Bullet's broadphase finds the candidates; these meet each one. Benchmarks that set
// bare Bullet against the platform use them on both sides, so rays compare like for like.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Where a ray first enters a shape, in the shape's frame (unit direction).
struct LocalHit {
    float t = 0;  ///< distance along the ray, metres
    btVector3 normal{0, 0, 0};
};

/// Exact entry of a ray (unit direction `dir` from `from`, world space) into one of our shapes at
/// `pose`, no farther than `maxT` metres. False for other shapes, for a miss, and for a ray that
/// starts inside the shape.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& dir, float maxT, LocalHit& hit);

}  // namespace engine
