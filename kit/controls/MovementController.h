#pragma once
// MovementController: the player's body. It drives a dynamic capsule (the RigidBody and
// CapsuleCollider on its own object; made at creation when the object has none) that stands on
// the ground, falls, and collides with the level. Each physics step it
//  - keeps the capsule upright (the body never tips or spins);
//  - finds the ground under it (a short ray down, `groundMask`);
//  - sets the horizontal velocity from `inputX` (right) and `inputY` (forward), relative to
//    the main camera's heading (the player's own when there is no camera), at `walkSpeed`, or
//    `sprintSpeed` while sprinting, `crouchSpeed` crouched, `proneSpeed` prone, times
//    `moveSpeedMult`; the vertical velocity is left to gravity;
//  - jumps when `inputJump` is set on the ground (and plays the player's jump sound).
// Sprinting needs `canRun`, `inputSprint`, forward input and no `cancelSprint`; `cancelSprint`
// stops a sprint (stamping `sprintStopTime`) and keeps it stopped until the sprint input is let
// go, which clears it. Crouching and prone
// shorten the capsule (and `playerHeightMod` follows the eye drop).
//
// The player's controller and the kit's other components read and write these fields directly.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Physics.h"

namespace engine {
class AudioSource;
class CapsuleCollider;
class RigidBody;
}  // namespace engine

namespace kit {

using namespace engine;

class MovementController : public Component {
    ENGINE_COMPONENT(MovementController, Component)
public:
    static void Reflect(TypeBuilder<MovementController>& t);

    // --- Inputs (written by the player's controller and the kit) ---

    float inputX = 0;  ///< -1..1, + right
    float inputY = 0;  ///< -1..1, + forward (the forward input)
    bool inputSprint = false;
    bool inputJump = false;
    bool inputCrouch = false;
    bool inputProne = false;

    // --- State ---

    bool cancelSprint = false;  ///< stop a sprint now (cleared once the sprint input is let go)
    bool sprintActive = false;  ///< sprinting now
    float sprintStopTime = 0;   ///< game time the last sprint stopped, s
    bool canRun = true;         ///< sprinting is allowed
    bool crouched = false;
    bool proneMove = false;      ///< lying prone
    bool jumping = false;        ///< in the air after a jump
    bool grounded = false;       ///< standing on something (last physics step)
    bool hideWeapon = false;     ///< the weapon is put away (climbing, swimming)
    bool holdingBreath = false;  ///< the head is under water
    bool drowning = false;       ///< out of breath under water
    bool holdingObject = false;  ///< carrying a physics object
    float moveSpeedMult = 1;     ///< movement multiplier (bullet time raises it)
    float playerHeightMod = 0;   ///< eye height change from standing, m (negative crouched)

    // --- Tuning (authored) ---

    float walkSpeed = 4;        ///< m/s
    float sprintSpeed = 7;      ///< m/s
    float crouchSpeed = 2;      ///< m/s
    float proneSpeed = 1;       ///< m/s
    float jumpSpeed = 4.5f;     ///< upward m/s at take-off
    float standHeight = 1.8f;   ///< capsule height standing, m
    float crouchHeight = 1.2f;  ///< m
    float proneHeight = 0.6f;   ///< m
    float radius = 0.35f;       ///< capsule radius, m
    float mass = 80;            ///< kg
    int groundMask = kDefaultRaycastLayers;
    /// Clip played at each jump; empty: the player controller's `jumpfx`.
    std::string jumpSound;

    /// The body and capsule it drives (its own object's).
    Ref<RigidBody> body;
    Ref<CapsuleCollider> capsule;

    /// The capsule (Weapon launches ignore it), or null.
    CapsuleCollider* Capsule() const;
    /// Resets the jump, crouch, prone and sprint states (the player's actions are cancelled).
    void ResetStates();
    /// Stops all movement input at once (the level's end, the player's death).
    void Stop();

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void UpdateStance();
    void UpdateSprint();
    bool FindGround() const;
    Vec3 Heading() const;
    void PlayJumpSound();
    float appliedHeight_ = 0;
};

}  // namespace kit
