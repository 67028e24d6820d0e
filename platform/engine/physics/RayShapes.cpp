#include "platform/engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet's own ray test meets boxes through an iterative convex cast whose hit points were found
// up to 8 cm off the surface (and a few rays of 150 m missed outright). Our shapes are boxes,
// spheres and capsules, so the broadphase finds the candidates and each is met exactly here.

/// Slab test. A ray that starts inside the box does not hit it.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float maxT,
            LocalHit& hit) {
    float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < -half[k] || o[k] > half[k]) return false;
            continue;
        }
        float a = (-half[k] - o[k]) / d[k], b = (half[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = k;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > maxT) return false;
    hit.t = enter;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float radius, float maxT, LocalHit& hit) {
    // Measured from the ray's closest approach to the centre: b² − c loses every digit in
    // float when the ray starts tens of metres away.
    const float closest = -o.dot(d);
    if (o.length2() <= radius * radius || closest < 0) return false;
    const float disc = radius * radius - (o + d * closest).length2();
    if (disc < 0) return false;
    const float t = closest - std::sqrt(disc);
    if (t > maxT) return false;
    hit.t = t;
    hit.normal = (o + d * t) / radius;
    return true;
}

/// A capsule along axis `a` whose cap centres sit at ±`half` on it.
bool RayCapsule(const btVector3& o, const btVector3& d, int a, float half, float radius, float maxT,
                LocalHit& hit) {
    btVector3 nearest(0, 0, 0);
    nearest[a] = std::clamp(o[a], -half, half);
    if ((o - nearest).length2() <= radius * radius) return false;
    float best = maxT;
    bool found = false;
    const int u = (a + 1) % 3, v = (a + 2) % 3;
    const float qa = d[u] * d[u] + d[v] * d[v];
    if (qa > 1e-12f) {
        // The same closest-approach form, across the axis.
        const float closest = -(o[u] * d[u] + o[v] * d[v]) / qa;
        const float pu = o[u] + d[u] * closest, pv = o[v] + d[v] * closest;
        const float disc = radius * radius - pu * pu - pv * pv;
        const float t = disc >= 0 ? closest - std::sqrt(disc / qa) : -1;
        const float along = o[a] + t * d[a];
        if (t >= 0 && t <= best && along >= -half && along <= half) {
            best = t;
            hit.t = t;
            hit.normal = o + d * t;
            hit.normal[a] = 0;
            hit.normal /= radius;
            found = true;
        }
    }
    for (float side : {-half, half}) {
        btVector3 centre(0, 0, 0);
        centre[a] = side;
        LocalHit cap;
        if (RaySphere(o - centre, d, radius, best, cap)) {
            best = cap.t;
            hit = cap;
            found = true;
        }
    }
    return found;
}

}  // namespace

bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& dir, float maxT, LocalHit& hit) {
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * dir;
    bool found = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            found = RayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                           maxT, hit);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            found =
                RaySphere(o, d, static_cast<const btSphereShape&>(shape).getRadius(), maxT, hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            found = RayCapsule(o, d, c.getUpAxis(), c.getHalfHeight(), c.getRadius(), maxT, hit);
            break;
        }
        default:
            break;
    }
    if (found) hit.normal = pose.getBasis() * hit.normal;
    return found;
}

}  // namespace engine
