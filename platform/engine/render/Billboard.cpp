/*
 * Each late frame this turns the object towards the main camera, then works out its growth and
 * writes the local scale when that growth changed. OnCreate must run first, because it stores the
 * authored scale that later growth multiplies. Growth is measured against that stored scale, not
 * the current one, so it cannot compound from frame to frame.
 */
#include "platform/engine/render/Billboard.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"

namespace engine {

namespace {

/// Closest the camera may come before the billboard stops turning (it would spin), metres.
constexpr float kMinDistance = 1e-3f;

}  // namespace

void Billboard::Reflect(TypeBuilder<Billboard>& t) {
    t.Field("minScreenHeight", &Billboard::minScreenHeight).Field("height", &Billboard::height);
}

void Billboard::OnCreate() {
    authoredScale_ = GetTransform().LocalScale();
}

float Billboard::GrowthFor(const Camera& camera) const {
    if (minScreenHeight <= 0 || height <= 0) return 1;
    const Transform& eye = camera.GetTransform();
    // Perspective shrinks with the depth along the view axis, not the straight-line distance.
    const float depth = glm::dot(GetTransform().Position() - eye.Position(), eye.Forward());
    // At or behind the camera plane the view height would be zero or negative, so no growth
    // applies.
    if (depth <= kMinDistance) return 1;
    const Transform* parent = GetTransform().Parent();
    const float parentScale = parent ? parent->LossyScale().y : 1.0f;
    const float authored = height * authoredScale_.y * parentScale;
    if (authored <= 0) return 1;
    // At 60 degrees and depth 100 the view is 115.5 m high; a floor of 0.05 needs 5.77 m, so a 1 m
    // object grows 5.77 times.
    const float viewHeight = 2.0f * depth * std::tan(0.5f * camera.fieldOfView * kDeg2Rad);
    return std::max(1.0f, minScreenHeight * viewHeight / authored);
}

void Billboard::OnLateFrame() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec3 toEye = camera->GetTransform().Position() - GetTransform().Position();
    if (glm::length(toEye) > kMinDistance) GetTransform().SetRotation(LookRotation(toEye));
    const float growth = GrowthFor(*camera);
    if (growth != growth_) {
        growth_ = growth;
        GetTransform().SetLocalScale(authoredScale_ * growth);
    }
}

}  // namespace engine
