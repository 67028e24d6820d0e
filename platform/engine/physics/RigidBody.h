#pragma once
// RigidBody: makes its object (and the colliders under it that have no nearer body) a simulated
// or kinematic body.
//
// Dynamic: gravity, forces, contacts and drag move it; after each physics step the body writes its
// position and rotation to its transform (also when its parent moves). Code that sets the
// transform of a dynamic body moves the body there before the next step, keeping its velocity.
// Kinematic: the body follows its transform (velocity derived from the motion, so it pushes
// dynamic bodies), reports zero velocity and ignores forces. Switching either way keeps the body
// where it is; a body made dynamic starts at rest.
//
// Drag: each step v ← v · max(0, 1 − drag · step), and the same for the angular velocity with
// angularDrag; then forces act. Angular speed is capped at maxAngularVelocity after each step.
// Values are read at every step, so they can change at any time.
//
// Structural changes (mass, kinematic flag, colliders) take effect before the next physics step
// or query; forces and velocities apply to the body as it will be then.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct BodySlot;

/// How AddForce and AddTorque use their argument.
enum class ForceMode {
    Force,           ///< N (N·m): acts over the next physics step
    Impulse,         ///< N·s (N·m·s): changes the velocity at once, by mass (inertia)
    VelocityChange,  ///< m/s (rad/s): changes the velocity at once, whatever the mass
    Acceleration,    ///< m/s² (rad/s²): acts over the next step, whatever the mass
};

class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody, Component)
public:
    static void Reflect(TypeBuilder<RigidBody>& t);
    RigidBody();
    ~RigidBody() override;

    float drag = 0;                ///< linear drag, 1/s
    float angularDrag = 0.05f;     ///< angular drag, 1/s
    float maxAngularVelocity = 7;  ///< rad/s

    /// kg, > 0 (other values are refused with an error line).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// Continuous collision for small fast bodies: the body is swept against solid colliders so
    /// it does not pass through thin ones between steps.
    bool ContinuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool continuous);

    /// Centre of mass in the object's frame (its position and rotation, not its scale), metres.
    /// Computed from the solid colliders (by volume) unless set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    /// Back to the centre of mass computed from the colliders.
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    /// m/s; zero while kinematic. Setting it on a kinematic body does nothing.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// rad/s, world axes; zero while kinematic.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    /// World-space force through the centre of mass. Ignored on kinematic and inactive bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// As AddForce, in the object's local axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// World-space force at a world point (adds the torque about the centre of mass).
    void AddForceAtPosition(const Vec3& force, const Vec3& point,
                            ForceMode mode = ForceMode::Force);
    /// World-axis torque.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Torque about the object's local axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// Wakes a sleeping body (bodies fall asleep after 2 s almost at rest).
    void WakeUp();
    bool IsSleeping() const;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    /// The Bullet body up to date for a force or velocity change, or null when none applies.
    btRigidBody* Live() const;
    void Changed();

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuous_ = false;
    bool customCom_ = false;
    Vec3 com_{0, 0, 0};  ///< set by code when customCom_
    std::unique_ptr<BodySlot> slot_;
};

}  // namespace engine
