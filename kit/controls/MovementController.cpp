/*
 * Turns the input fields into velocity on a dynamic rigid body, one physics step at a time.
 * OnCreate secures the body and capsule; after that OnPhysicsStep does all the moving. It settles
 * stance first, then sprint, then ground contact, because the speed choice and the jump test read
 * the flags those steps leave behind. The input fields are plain shared state, so whatever was
 * written last before a step is what that step uses.
 */
#include "kit/controls/MovementController.h"

#include <cmath>

#include "kit/Player.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"

namespace kit {

// `body` and `capsule` are not registered here; OnCreate finds or makes them on the object itself.
void MovementController::Reflect(TypeBuilder<MovementController>& t) {
    t.Field("inputX", &MovementController::inputX)
        .Field("inputY", &MovementController::inputY)
        .Field("inputSprint", &MovementController::inputSprint)
        .Field("inputJump", &MovementController::inputJump)
        .Field("inputCrouch", &MovementController::inputCrouch)
        .Field("inputProne", &MovementController::inputProne)
        .Field("cancelSprint", &MovementController::cancelSprint)
        .Field("sprintActive", &MovementController::sprintActive)
        .Field("sprintStopTime", &MovementController::sprintStopTime)
        .Field("canRun", &MovementController::canRun)
        .Field("crouched", &MovementController::crouched)
        .Field("proneMove", &MovementController::proneMove)
        .Field("jumping", &MovementController::jumping)
        .Field("grounded", &MovementController::grounded)
        .Field("hideWeapon", &MovementController::hideWeapon)
        .Field("holdingBreath", &MovementController::holdingBreath)
        .Field("drowning", &MovementController::drowning)
        .Field("holdingObject", &MovementController::holdingObject)
        .Field("moveSpeedMult", &MovementController::moveSpeedMult)
        .Field("playerHeightMod", &MovementController::playerHeightMod)
        .Field("walkSpeed", &MovementController::walkSpeed)
        .Field("sprintSpeed", &MovementController::sprintSpeed)
        .Field("crouchSpeed", &MovementController::crouchSpeed)
        .Field("proneSpeed", &MovementController::proneSpeed)
        .Field("jumpSpeed", &MovementController::jumpSpeed)
        .Field("standHeight", &MovementController::standHeight)
        .Field("crouchHeight", &MovementController::crouchHeight)
        .Field("proneHeight", &MovementController::proneHeight)
        .Field("radius", &MovementController::radius)
        .Field("mass", &MovementController::mass)
        .Field("groundMask", &MovementController::groundMask)
        .Field("jumpSound", &MovementController::jumpSound)
        .Method("ResetStates", &MovementController::ResetStates)
        .Method("Stop", &MovementController::Stop);
}

// A reference that is already set is kept, then a component on the object is used, and only then
// is one added. `radius`, `standHeight` and `mass` are applied only to components added here.
void MovementController::OnCreate() {
    SceneObject& o = Object();
    if (!capsule) {
        capsule = o.GetComponent<CapsuleCollider>();
        if (!capsule) {
            CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(radius);
            c.SetHeight(standHeight);
            capsule = c;
        }
    }
    if (!body) {
        body = o.GetComponent<RigidBody>();
        if (!body) {
            RigidBody& b = o.AddComponent<RigidBody>();
            b.SetMass(mass);
            body = b;
        }
    }
    // The body never turns by itself: the look turns the view, and the capsule stays upright.
    body->maxAngularVelocity = 0;
    body->angularDrag = 0;
    // Starts from the capsule's real height, so a found capsule of 2.0 m differs from
    // `standHeight` 1.8 and is resized at the first physics step.
    appliedHeight_ = capsule->Height();
}

CapsuleCollider* MovementController::Capsule() const {
    return capsule.Get();
}

// The crouch and prone inputs are cleared with their states, because UpdateStance derives the
// states from the inputs and would otherwise bring them back. The capsule regains its standing
// height at the next physics step. `inputSprint` is left alone, so a sprint still held can start
// again.
void MovementController::ResetStates() {
    const float now = static_cast<float>(Engine::Current().Clock().game);
    jumping = false;
    inputJump = false;
    crouched = inputCrouch = false;
    proneMove = inputProne = false;
    if (sprintActive) sprintStopTime = now;
    sprintActive = false;
}

// Does not touch the body: the next physics step turns the zero input into zero horizontal
// velocity. Crouch and prone are kept.
void MovementController::Stop() {
    inputX = 0;
    inputY = 0;
    inputJump = false;
    cancelSprint = true;
}

// Prone wins when both stance inputs are set. The flags are updated even without a capsule, but
// the height is not.
void MovementController::UpdateStance() {
    proneMove = inputProne;
    crouched = !proneMove && inputCrouch;
    CapsuleCollider* c = capsule.Get();
    if (!c) return;
    const float height = proneMove ? proneHeight : crouched ? crouchHeight : standHeight;
    if (height == appliedHeight_) return;
    // The feet stay where they are: the capsule shrinks from the top.
    c->SetHeight(height);
    // Half the height change moves the centre down. Crouching from 1.8 to 1.2 gives -0.3, and the
    // bottom stays at -0.3 - 0.6 = -0.9, as when standing.
    c->SetCenter({0, (height - standHeight) * 0.5f, 0});
    appliedHeight_ = height;
    playerHeightMod = height - standHeight;
}

// Must run after UpdateStance, since crouching or lying down ends a sprint in the same step.
void MovementController::UpdateSprint() {
    const float now = static_cast<float>(Engine::Current().Clock().game);
    // A cancelled sprint stays cancelled until the sprint input is let go.
    if (cancelSprint && !inputSprint) cancelSprint = false;
    const bool wants =
        canRun && inputSprint && inputY > 0 && !cancelSprint && !crouched && !proneMove;
    // Stamped only on the step where the sprint ends, so the time does not creep forward while
    // walking.
    if (sprintActive && !wants) sprintStopTime = now;
    sprintActive = wants;
}

bool MovementController::FindGround() const {
    const CapsuleCollider* c = capsule.Get();
    const Transform& t = GetTransform();
    // A capsule is never shorter than its two end caps: prone, 0.6 m high with radius 0.35, half
    // is 0.35 rather than 0.3. The vertical scale brings it to world size.
    const float half =
        c ? std::max(c->Height(), 2 * c->Radius()) * 0.5f * t.LossyScale().y : standHeight * 0.5f;
    const Vec3 centre = t.TransformPoint(c ? c->Center() : Vec3(0));
    RaycastHit hit;
    // The ray reaches 0.08 past the capsule's bottom, so small gaps still count as ground:
    // standing at scale 1 it is 0.98 long.
    return Physics::Raycast(centre, -axes::kUp, hit, half + 0.08f, groundMask,
                            QueryTriggers::Ignore);
}

// The direction is flattened and brought back to length 1, so looking up or down does not slow the
// walk. At 60 degrees of pitch the flat part is only 0.5 long before the division.
Vec3 MovementController::Heading() const {
    Vec3 forward = GetTransform().Forward();
    if (const Camera* camera = Camera::Main()) {
        const Transform& ct = camera->GetTransform();
        // Only a camera of this player steers it (not the action camera).
        if (ct.IsChildOf(GetTransform())) forward = ct.Forward();
    }
    forward.y = 0;
    const float len = glm::length(forward);
    // Looking straight up or down leaves almost no flat direction; the fixed world axis avoids
    // dividing by nearly zero.
    return len > 1e-5f ? forward / len : axes::kForward;
}

// The component's own clip comes first, then the player's; with neither, the jump is silent.
// Without an audio source on the object, the clip plays at its position.
void MovementController::PlayJumpSound() {
    std::string clip = jumpSound;
    if (clip.empty()) {
        if (const auto* player = GetComponent<Player>()) clip = player->jumpfx;
    }
    if (clip.empty()) return;
    if (AudioSource* source = GetComponent<AudioSource>()) {
        source->PlayOneShot(clip);
    } else {
        AudioSource::PlayClipAt(clip, GetTransform().Position(), 1, 0);
    }
}

void MovementController::OnPhysicsStep() {
    RigidBody* rb = body.Get();
    // With a kinematic body nothing below runs, so stance, sprint and ground flags keep their last
    // values and a pending `inputJump` stays set.
    if (!rb || rb->IsKinematic()) return;
    UpdateStance();
    UpdateSprint();
    grounded = FindGround();

    // Upright: keep the heading, drop any tilt the contacts gave.
    Transform& t = GetTransform();
    // The threshold is about a quarter of a degree of tilt, so the rotation is not rewritten at
    // every step.
    if (t.Up().y < 0.99999f) t.SetRotation(EulerToQuat({0, t.Euler().y, 0}));
    rb->SetAngularVelocity(Vec3(0));

    Vec3 velocity = rb->Velocity();
    // Just after take-off the ground ray can still hit, so landing also requires that the body is
    // no longer rising.
    if (jumping && grounded && velocity.y <= 0) jumping = false;

    Vec2 input{Clamp(inputX, -1.0f, 1.0f), Clamp(inputY, -1.0f, 1.0f)};
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while a half-pushed
    // stick at (0.5, 0) keeps its half speed.
    if (glm::length(input) > 1) input = glm::normalize(input);
    const float speed = proneMove      ? proneSpeed
                        : crouched     ? crouchSpeed
                        : sprintActive ? sprintSpeed
                                       : walkSpeed;
    const Vec3 forward = Heading();
    // A quarter turn in the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 wanted = (right * input.x + forward * input.y) * (speed * moveSpeedMult);
    // The horizontal part is replaced, not added to, so releasing the input stops the body in one
    // step. `velocity.y` keeps what gravity and contacts made of it.
    velocity.x = wanted.x;
    velocity.z = wanted.z;
    if (inputJump && grounded && !jumping && !proneMove) {
        velocity.y = jumpSpeed;
        jumping = true;
        PlayJumpSound();
    }
    // Cleared even when the jump was refused, so a press in mid-air is not saved up for the
    // landing.
    inputJump = false;
    rb->SetVelocity(velocity);
}

}  // namespace kit
