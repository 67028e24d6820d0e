#pragma once
// BoxCollider: a box of `size` centred on `center`, along the object's axes.

#include "platform/engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);

    /// Outer size along the object's local axes before scale, metres.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
