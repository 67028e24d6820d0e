#pragma once
// Physics: the queries and settings game code asks of the running engine's physics world.
// Every call works on Engine::Current()'s world; queries see the scene as it is now (objects
// moved, enabled or created since the last physics step included).

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace engine {

class Collider;
class RigidBody;

/// Whether a ray cast reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// Every layer but 2 (the layer that ray casts skip by default).
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

/// The closest hit of a ray cast.
struct RaycastHit {
    Vec3 point{0, 0, 0};   ///< world point, metres
    Vec3 normal{0, 0, 0};  ///< unit surface normal at the point, world space
    float distance = 0;    ///< from the ray's origin, metres
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;  ///< the collider's attached body, or empty
};

class Physics {
public:
    /// Closest collider hit by the ray from `origin` along `direction` (any length, normalised
    /// here) within `maxDistance` metres, on a layer in `layerMask`. A collider the ray starts
    /// inside is not reported. Fills `hit` only when it returns true.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance, int layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);

    /// Layers 0..31: whether colliders on layers `a` and `b` ignore each other (contacts and
    /// trigger contacts). Symmetric; takes effect for pairs already touching too.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Whether two particular colliders ignore each other; kept until either is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// m/s².
    static Vec3 Gravity();
};

}  // namespace engine
