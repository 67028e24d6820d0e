#pragma once
// CameraController: the kit's component on the player's main camera. Every component that needs
// the level's player finds it here: the main camera's CameraController and its
// `FPSPlayerComponent`, set at creation (authored, or the Player on the camera's parents) so
// that it is in place before any first-frame step reads it.
//
// Each late step it places the camera on its rig: in first person at its authored local
// position raised by the movement component's `playerHeightMod` (eased, so crouching glides);
// in third person pulled back along the view by `zoomDistance` + `currentDistance`, where
// `currentDistance` eases towards `thirdPersonDistance` while `thirdPersonActive` is set and
// back to 0 otherwise. A kick given to the camera's local rotation (the player's pain kick)
// eases back to the authored rotation at `kickRecovery` per second of game time.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
namespace kit {

using namespace engine;

class MovementController;
class Player;

class CameraController : public Component {
    ENGINE_COMPONENT(CameraController, Component)
public:
    static void Reflect(TypeBuilder<CameraController>& t);

    /// The level's player controller.
    Ref<Player> FPSPlayerComponent;
    /// The player's weapon object (carries the weapon holder and the weapon effects); when not
    /// authored, the camera's descendant with the weapon holder, taken at creation.
    Ref<SceneObject> weaponObj;
    /// The view is in third person.
    bool thirdPersonActive = false;
    /// Extra pull-back of the third-person camera, m.
    float zoomDistance = 0;
    /// The third-person pull-back now, m (eases towards thirdPersonDistance or 0).
    float currentDistance = 0;
    /// Third-person pull-back, m.
    float thirdPersonDistance = 2.5f;
    /// Easing rate of the pull-back and of the eye height, 1/s of real time.
    float followSpeed = 8;
    /// Rate at which a kick of the camera's rotation eases out, 1/s of game time.
    float kickRecovery = 6;
    /// Game time of the last "the player moved now", s.
    float playerMovedTime = 0;

    /// The main camera's controller, or null.
    static CameraController* Main();
    /// The camera on this object, or null.
    Camera* GetCamera() const;

    /// The player was moved (the view came back from the action camera): the camera jumps to
    /// its place instead of easing there.
    void PlayerMovedNow();

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Place(bool snap);
    MovementController* Movement() const;
    Vec3 basePosition_{0, 0, 0};
    Quat baseRotation_{1, 0, 0, 0};
    float eyeOffset_ = 0;
};

}  // namespace kit
