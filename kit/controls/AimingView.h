#pragma once
// AimingView: the player's aiming view. It eases the player camera's field of view towards the
// bow's `zoomFOV` (the player's WeaponBehaviorComponent) while the player controller's `zoomed`
// is set, and back to `defaultFov` otherwise, at `zoomSpeed` per second of real time
// (exponential easing, settling exactly on the target once within 0.01°). It also holds the
// zoom mode the player's zoom toggle reads (0 hold, 1 toggle, 2 tap or hold) and the reloading
// flag.
//
// The camera is the player's own (`playerCamera`: authored, or the main camera at the first
// frame), never the action camera that may be the main camera later; `defaultFov` is that
// camera's field of view at the first frame unless authored (a value above 0).

#include "platform/engine/core/Component.h"

namespace engine {
class Camera;
}
namespace kit {

using namespace engine;

class Player;

class AimingView : public Component {
    ENGINE_COMPONENT(AimingView, Component)
public:
    static void Reflect(TypeBuilder<AimingView>& t);

    /// 0: zoomed while the button is held; 1: each press toggles; 2: a tap toggles, a hold
    /// zooms until released.
    int zoomMode = 2;
    /// The weapon is reloading (the zoom and the reticle wait for it).
    bool reloading = false;
    /// Field of view when not zoomed, degrees; 0: the camera's at the first frame.
    float defaultFov = 0;
    /// Easing rate, 1/s of real time.
    float zoomSpeed = 10;
    /// The player (found on this object or its parents at creation when empty).
    Ref<Player> FPSPlayerComponent;
    /// The camera whose field of view it sets.
    Ref<Camera> playerCamera;

    /// The field of view it eases towards now, degrees.
    float TargetFov() const;
    /// Puts the view back at once: the default field of view, not reloading (the player's
    /// actions are cancelled).
    void ResetView();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
};

}  // namespace kit
