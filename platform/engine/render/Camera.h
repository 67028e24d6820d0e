#pragma once
// Camera: a view into the world from its object's transform, looking along the transform's
// forward axis (+Z) with +X to the right and +Y up on screen. The render system draws the main
// camera's view each frame.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

/// What a camera's view starts from before the scene is drawn.
enum class CameraClear { Sky, Color };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClear, {engine::CameraClear::Sky, "Sky"},
                  {engine::CameraClear::Color, "Color"});

namespace engine {

/// A ray from a camera into the world.
struct CameraRay {
    Vec3 origin{0};     ///< world metres, on the near plane
    Vec3 direction{0};  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60;  ///< vertical, degrees (0 < fov < 180)
    float nearClip = 0.3f;   ///< metres
    float farClip = 1000;    ///< metres
    CameraClear clearMode = CameraClear::Sky;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};  ///< used when clearMode is Color

    /// The main camera of the running engine: the first live camera (enabled, its object
    /// active) whose object is tagged "MainCamera", in scene order; when none is tagged, the
    /// first live camera; null when there is none.
    static Camera* Main();

    /// World to view: the inverse of the transform's position and rotation (scale ignored).
    Mat4 ViewMatrix() const;
    /// View to clip space for a screen of `aspect` = width / height (left-handed, -1..1 depth).
    Mat4 ProjectionMatrix(float aspect) const;
    /// Screen width / height of the running engine's screen.
    static float ScreenAspect();

    /// A world point on the screen: x, y in pixels from the bottom-left corner of the screen,
    /// z the distance in metres in front of the camera along its view axis (negative behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray through a screen point (x, y pixels from the bottom-left; z ignored), starting
    /// on the near plane.
    CameraRay ScreenPointToRay(const Vec3& screen) const;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
