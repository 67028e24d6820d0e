/*
 * Camera turns its transform and lens fields into view and projection matrices, and maps points
 * between world and screen with them. Both mappings use the running screen's size and aspect, so
 * they undo each other while the screen and camera stay the same. Activation adds the camera to
 * the render registry and deactivation removes it.
 */
#include "platform/engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Screen.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("nearClip", &Camera::nearClip)
        .Above(0)
        .Field("farClip", &Camera::farClip)
        .Above(0)
        .Field("clearMode", &Camera::clearMode)
        .Field("clearColor", &Camera::clearColor);
}

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    RenderSystem* render = engine->FindService<RenderSystem>();
    return render ? render->MainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Mat4 placement = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

float Camera::ScreenAspect() {
    const Vec2 size = Screen::Size();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

// The left-handed projection puts the view depth in clip w, so a point behind the camera comes out
// mirrored in x and y; check that z is positive before using them.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec2 size = Screen::Size();
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(ScreenAspect()) * view;
    // A point on the camera plane has no projection; keep it finite.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

CameraRay Camera::ScreenPointToRay(const Vec3& screen) const {
    const Vec2 size = Screen::Size();
    // Pixels map to -1..1: on a 1920 wide screen x = 1440 gives 0.5.
    const Vec2 ndc{screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
    const Mat4 inverse = glm::inverse(ProjectionMatrix(ScreenAspect()) * ViewMatrix());
    // Unprojects the same screen point at both ends of the -1..1 depth range; the divide by w
    // undoes the perspective, and the two points give the direction.
    const Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 a = Vec3(nearPoint) / nearPoint.w;
    const Vec3 b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

void Camera::OnActivate() {
    RenderSystem::Get().Registry().cameras.Add(*this);
}

void Camera::OnDeactivate() {
    RenderSystem::Get().Registry().cameras.Remove(*this);
}

}  // namespace engine
