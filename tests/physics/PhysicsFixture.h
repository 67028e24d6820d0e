#pragma once
// Shared fixture of the physics tests: a headless engine whose frame is exactly one physics step
// (0.02 s), scene objects built in code, and small recording components.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BallJoint.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/HingeJoint.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace physicstest {

using namespace engine;

inline constexpr float kG = 9.81f;
inline constexpr float kStep = 0.02f;

/// Records the trigger contacts its object is told about, as "self<other" lines, into its own
/// list and into a shared one.
class ContactLog : public Component {
    ENGINE_COMPONENT(ContactLog, Component)
public:
    static void Reflect(TypeBuilder<ContactLog>&) {}
    void OnTriggerContact(Collider& other) override;

    std::vector<std::string> entries;  ///< names of the other colliders' objects
    std::vector<std::string>* shared = nullptr;
};

/// Moves its object by `velocity` every physics step (a platform driven by code).
class Mover : public Component {
    ENGINE_COMPONENT(Mover, Component)
public:
    static void Reflect(TypeBuilder<Mover>&) {}
    void OnPhysicsStep() override;
    Vec3 velocity{0, 0, 0};  ///< m/s
};

/// Turns its object along its body's velocity every frame, as the game's arrow does.
class FaceVelocity : public Component {
    ENGINE_COMPONENT(FaceVelocity, Component)
public:
    static void Reflect(TypeBuilder<FaceVelocity>&) {}
    void OnFrame() override;
};

/// Counts physics steps and remembers their lengths.
class StepCounter : public Component {
    ENGINE_COMPONENT(StepCounter, Component)
public:
    static void Reflect(TypeBuilder<StepCounter>&) {}
    void OnPhysicsStep() override { steps.push_back(Time::PhysicsStep()); }
    std::vector<float> steps;  ///< s
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { engine_.reset(); }

    Engine& E() { return *engine_; }
    PhysicsWorld& World() { return engine_->Service<PhysicsWorld>(); }
    void Frames(int n) { engine_->RunFrames(n); }

    SceneObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr);
    /// A dynamic (or kinematic) body with a box collider.
    RigidBody& BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                       bool kinematic = false, bool gravity = true);
    /// A static box collider.
    BoxCollider& StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                           bool trigger = false);
    /// Ground: a static 40 × 1 × 40 box whose top is at y = 0.
    BoxCollider& Ground();

    std::unique_ptr<Engine> engine_;
};

/// Distance between two points.
inline float Dist(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

}  // namespace physicstest
