#pragma once
// Player: the level's player controller as the kit knows it. The game's player controller
// (game::FPSPlayer) derives from this class, and every kit component that refers to the player
// refers to a Player: scene files name the player's object, and the reference takes its Player
// component. Here are the player's kit components, the few states and templates the kit reads or
// writes, and the operations the game implements. See kit/GameLink.h for the whole seam.
//
// The kit references are filled by the player's own first-frame step unless authored; the other
// fields start at the values given here or are authored on the player.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/core/Template.h"

namespace engine {
class ScreenImage;
}

namespace kit {

using namespace engine;

class AimingView;
class CameraController;
class FollowCamera;
class InputReader;
class LookController;
class MovementController;
class Weapon;
class WeaponEffects;
class WeaponHolder;
class WeaponPivot;

class Player : public Component {
    ENGINE_COMPONENT(Player, Component)
public:
    static void Reflect(TypeBuilder<Player>& t);

    // --- The player's kit components ---

    Ref<AimingView> IronsightsComponent;
    Ref<InputReader> InputComponent;
    Ref<MovementController> FPSWalkerComponent;
    /// On the parent of the main camera.
    Ref<LookController> MouseLookComponent;
    /// On the main camera.
    Ref<CameraController> CameraControlComponent;
    Ref<WeaponHolder> PlayerWeaponsComponent;
    Ref<WeaponEffects> WeaponEffectsComponent;
    /// The bow (authored).
    Ref<Weapon> WeaponBehaviorComponent;
    /// Authored.
    Ref<WeaponPivot> WeaponPivotComponent;
    /// The action camera's follow rig (authored); each shot points it at its arrow, and the
    /// camera mover puts it back where the bow's shots leave.
    Ref<FollowCamera> autoCam;
    /// The reticle's image (created at the player's first frame); the camera mover hides it
    /// while the action camera is on.
    Ref<ScreenImage> CrosshairGuiTexture;

    // --- What the kit reads and writes ---

    /// The view is zoomed (read by many kit components; cleared when the player's actions are
    /// cancelled).
    bool zoomed = false;
    /// Dead-zone aiming modes, written by the weapon pivot.
    bool raycastCrosshair = false;
    bool dzAiming = false;
    /// An arrow has hit the girl: the camera mover's leave keeps the rig controls off.
    bool isGirlDead = false;
    /// Health; a health pickup heals only below the maximum.
    float hitPoints = 100;
    float maximumHitPoints = 200;
    /// Read by the weapon holder at its first frame (authored): the ammunition display and
    /// whether it shows.
    TemplateRef ammoGuiObj;
    bool showAmmo = true;
    /// Played by the movement component at each jump (a clip name; authored).
    std::string jumpfx;

    // --- Operations the game implements ---

    /// The level's outcome, asked for by the camera mover at every leave of the action camera,
    /// once the player's view is back.
    virtual void CheckStats() = 0;
    /// The camera mover's leave hands the view back (called before it asks for CheckStats).
    virtual void ViewReturned() = 0;
    /// Bullet time for `duration` s of game time; the caller starts the sequence on the player.
    virtual Sequence ActivateBulletTime(float duration) = 0;
    /// Stamps a weapon hit for the hit marker.
    virtual void UpdateHitTime() = 0;
    /// Heals by `healAmt` (a health pickup; `isHungryThirsty` false).
    virtual void HealPlayer(float healAmt, bool isHungryThirsty) = 0;
    /// The bow's fire sequence releases a shot (once per release, before its effects and its
    /// projectiles): returns the shot's number, which the bow hands to each projectile.
    virtual int ShotReleased() = 0;
    /// The action camera's field of view for this level, degrees.
    virtual float ActionCamFov() const = 0;
};

}  // namespace kit
