#pragma once
// CameraMover: the kit's component on the player that switches the view between the player's
// camera and the action camera that follows an arrow. It holds the authored objects of the
// switch and its two flags; the switch itself is ToggleCinemaCamera (defined with the action
// camera, kit/controls/CameraSwitch.cpp):
//  - entering hides the weapon view, turns the player camera (camera, then audio listener) and
//    the rig controls off, flips the crosshair, and shows the action camera;
//  - leaving gives them back (the rig controls only while the girl is alive), tells the camera
//    controller and the look that the player moved now, cancels the player's pending actions,
//    and asks the player controller for the level's outcome.

#include <vector>

#include "kit/controls/RigControl.h"
#include "platform/engine/core/Component.h"

namespace engine {
class SceneObject;
}
namespace kit {

using namespace engine;

class Player;

class CameraMover : public Component {
    ENGINE_COMPONENT(CameraMover, Component)
public:
    static void Reflect(TypeBuilder<CameraMover>& t);

    // --- Authored objects of the switch ---

    /// The action camera's object (its camera carries the main-camera tag; inactive at start).
    Ref<SceneObject> actionCamObj;
    /// The player's weapon view.
    Ref<SceneObject> weaponViewObj;
    /// The player object.
    Ref<SceneObject> playerObj;
    /// The player's camera rig (the main camera's parent, with the look component).
    Ref<SceneObject> cameraRigObj;
    /// The player's main camera object (with its camera and audio listener).
    Ref<SceneObject> mainCamObj;
    /// The touch-control rig's controls that the switch turns off and on.
    std::vector<Ref<RigControl>> rigComponents;
    /// The crosshair is never touched.
    bool noCrosshair = false;
    /// The player controller (found on this object or its parents at creation when empty).
    Ref<Player> FPSPlayerComponent;

    // --- State ---

    /// The action camera is on.
    bool actionCamActive = false;
    /// The crosshair is hidden by the switch.
    bool crosshairHidden = false;

    /// Enters the action camera when `on` and it is off; leaves it whenever it is on (also for
    /// `on`), else does nothing.
    void ToggleCinemaCamera(bool on);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace kit
