#pragma once
// CapsuleCollider: a capsule along one of the object's axes, centred on `center`. `height` is
// the total length, caps included; a height below twice the radius gives a sphere.
// Scale: the length scales with the capsule's axis, the radius with the larger of the other two.

#include "platform/engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    /// Radius before scale, metres.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length along the axis before scale, metres.
    float Height() const { return height_; }
    void SetHeight(float height);
    /// The capsule's axis: 0 = X, 1 = Y, 2 = Z (other values are refused with an error line).
    int Direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
