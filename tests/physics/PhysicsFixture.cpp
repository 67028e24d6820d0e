/*
 * Builds the engine and the scene objects that the physics tests run on, and implements components
 * that log trigger contacts, move an object by code or turn it along its velocity. SetUp registers
 * the physics types and creates the engine, which has to exist before any builder is called. The
 * box builders place their objects through Object, and Ground is a StaticBox with fixed numbers.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physicstest {

void ContactLog::OnTriggerContact(Collider& other) {
    entries.push_back(other.Object().Name());
    if (shared) shared->push_back(Object().Name() + "<" + other.Object().Name());
}

void Mover::OnPhysicsStep() {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + velocity * Time::PhysicsStep());
}

void FaceVelocity::OnFrame() {
    const Vec3 v = GetComponent<RigidBody>()->Velocity();
    // Near zero speed has no usable direction, so the last rotation is kept.
    if (glm::length(v) > 0.01f) GetTransform().SetRotation(LookRotation(v, axes::kUp));
}

void PhysicsTest::SetUp() {
    RegisterPhysicsTypes();
    EngineOptions o;
    // One frame of 0.02 s is exactly one physics step of 0.02 s.
    o.clock = std::make_unique<ManualClock>(kStep);
    engine_ = std::make_unique<Engine>(std::move(o));
}

SceneObject& PhysicsTest::Object(const std::string& name, const Vec3& position, Transform* parent) {
    SceneObject& o = engine_->CreateObject(name, parent);
    // Set after parenting and in world space: a child's offset is the difference from its parent's
    // position.
    o.GetTransform().SetPosition(position);
    return o;
}

RigidBody& PhysicsTest::BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                                bool kinematic, bool gravity) {
    SceneObject& o = Object(name, position);
    o.AddComponent<BoxCollider>().SetSize(size);
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetKinematic(kinematic);
    rb.SetUseGravity(gravity);
    return rb;
}

BoxCollider& PhysicsTest::StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                                    bool trigger) {
    BoxCollider& box = Object(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

BoxCollider& PhysicsTest::Ground() {
    return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
}

}  // namespace physicstest
