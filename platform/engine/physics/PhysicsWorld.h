#pragma once
// PhysicsWorld: the Bullet world of one engine (engine.Service<PhysicsWorld>()).
//
// One physics step (OnSimulate, frame step 4, after every component's OnPhysicsStep):
//  1. Bullet is brought up to date with the scene: colliders, bodies and joints enabled,
//     disabled, re-parented or changed since the last step are rebuilt; transforms moved by code
//     are pushed (static colliders follow, kinematic bodies get a target to move to, dynamic
//     bodies are moved there keeping their velocity).
//  2. exactly one Bullet step of `step` seconds, no substeps; drag is applied at its start
//  3. dynamic bodies write their position and rotation to their transforms, parents first
//  4. trigger contacts that began in this step go to the components of both sides (the
//     collider's object, and its body's object when that is another one), sorted by the
//     colliders' registration order. Entries come from Bullet's contacts and from a sweep of
//     every body that moved farther than its smallest size in the step, so a fast arrow never
//     skips a thin trigger.
// A trigger contact needs a trigger on one side and a body (dynamic or kinematic) on at least
// one side. Disabled colliders, inactive objects and ignored pairs report nothing.
//
// The layer matrix and the pair ignores live here, so each engine starts with a clean slate.
// Gravity is (0, −9.81, 0) m/s².

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class RigidBody;
struct BodySlot;
class Joint;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// One physics step of `step` seconds (see the top of this file).
    void OnSimulate(float step) override;
    /// Forgets the pair ignores of the object's colliders.
    void OnObjectRemoved(SceneObject& object) override;

    // --- Queries and settings (Physics forwards to these) ---

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggers triggers);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    Vec3 Gravity() const;

    /// Brings Bullet up to date with the scene (structure and moved transforms). Queries and
    /// the step call it; cheap when nothing changed.
    void Sync();
    /// Rebuilds what was enabled, disabled or changed (not moved transforms).
    void Flush();
    /// The Bullet world, for benchmarks and tests that compare with bare Bullet.
    btDiscreteDynamicsWorld& BulletWorld();
    /// A ray cast as it was asked for: origin (m), unit direction, length (m).
    struct RayQuery {
        Vec3 origin;
        Vec3 direction;
        float distance;
    };
    /// Keeps every ray cast from now on in `into` until called with null (benchmarks cast a
    /// frame's rays again on bare Bullet).
    void RecordRays(std::vector<RayQuery>* into) { rayLog_ = into; }

    // --- Registration, called by the components' activation steps ---

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);
    /// Gravity flag and continuous collision, applied without rebuilding the body.
    void ApplyBodySettings(RigidBody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    /// The nearest registered body on the collider's object or an ancestor, or null.
    static RigidBody* FindBodyFor(const Collider& collider);

private:
    friend struct ColliderSlot;
    friend struct BodySlot;
    struct Bullet;
    struct DynamicsWorld;
    struct Filter;
    struct RayCollector;
    struct SweepCollector;
    struct PairEntry {
        uint64_t key;
        Collider* a;  ///< lower serial
        Collider* b;
    };
    struct TriggerEvent {
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
    };

    // Structure (PhysicsWorld.cpp)
    void ResolveAttachments();
    void RebuildCollider(Collider& c);
    void RefreshShape(Collider& c);
    void RetireShape(Collider& c);
    void RemoveStandalone(Collider& c);
    void AddStandalone(Collider& c);
    void RebuildBody(RigidBody& rb);
    void CollectParts(RigidBody& rb);
    void ComputeMass(RigidBody& rb);
    void BuildBodyShape(RigidBody& rb);
    void ApplyMotionType(RigidBody& rb);
    void TakeOutOfWorld(RigidBody& rb);
    void MarkBodyDirty(RigidBody& rb);
    void RebuildJoint(Joint& j);
    void CaptureJointFrames(Joint& j, const RigidBody& own, const RigidBody* connected);
    void DropConstraint(Joint& j);
    void DropConstraintsOf(const RigidBody& rb);
    void RebuildDynamicOrder();
    void WakeTouching(const btCollisionObject& object);

    // Transform sync and the step (PhysicsWorldStep.cpp)
    void PushMovedTransforms();
    void ForgetMoved(RigidBody& rb);
    void ForgetMoved(Collider& c);
    void PushBody(RigidBody& rb);
    void PlaceKinematicBounds(BodySlot& s);
    void PushCollider(Collider& c);
    void PlaceStatic(Collider& c);
    void PlaceTriggersOf(RigidBody& rb);
    void PlaceTrigger(Collider& c);
    void RecordPreStep();
    void WriteBack();
    void ApplyDrag(float dt);
    void CapAngularVelocity();
    static void PreTick(btDynamicsWorld* world, float dt);
    static void PostTick(btDynamicsWorld* world, float dt);
    static btTransform LocalPoseInBody(const Collider& c, const RigidBody& rb);
    static btTransform StaticPose(const Collider& c);
    static int Depth(const Transform& t);
    static btTransform BodyFrame(const RigidBody& rb);

    // Filtering and trigger contacts (PhysicsWorldContacts.cpp)
    bool ObjectsMayPair(const btCollisionObject& a, const btCollisionObject& b) const;
    bool CollidersMayInteract(const Collider& a, const Collider& b) const;
    bool TriggerPairValid(const Collider& a, const Collider& b) const;
    bool IsIgnored(uint64_t key) const;
    static bool ChildShapesMayPair(const btCollisionShape* a, const btCollisionShape* b);
    static Collider* ColliderOf(const btCollisionObject& object, int child);
    void RefreshObjectOf(Collider& c);
    /// The Bullet object a collider is part of while it is in the world, else null.
    btCollisionObject* BulletObjectOf(const Collider& c) const;
    /// Drops the broadphase pair of the colliders' objects, or only its contacts while other
    /// parts of the objects may still touch.
    void DropPairOf(const Collider& a, const Collider& b);
    void ScanLayers();
    void CollectTriggerContacts();
    void CollectManifoldContacts();
    void SweepFastBodies();
    void SweepCollider(Collider& c, const btTransform& from, const btTransform& to);
    void AddContact(Collider& a, Collider& b);
    void ForgetContactsOf(uint32_t serial);
    void DispatchTriggerContacts();
    void Notify(SceneObject& object, Collider& other);
    uint32_t SerialOf(const Collider& c);

    Engine& engine_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<RigidBody*> dynamicOrder_;  ///< dynamic bodies in the world, parents first
    std::vector<RigidBody*> written_;       ///< scratch of WriteBack
    std::vector<RigidBody*> orderScratch_;  ///< scratch of RebuildDynamicOrder's sort
    std::vector<std::unique_ptr<btConvexShape>> retiredShapes_;  ///< freed at the end of Flush
    bool structureDirty_ = false;
    bool attachmentsDirty_ = false;
    bool orderDirty_ = false;
    bool flushing_ = false;
    uint32_t nextSerial_ = 0;
    int triggerCount_ = 0;

    /// SceneObject::LayerVersion() at the last layer scan.
    uint64_t scannedLayers_ = 0;
    /// SceneObject::StructureVersion() when every collider's body was last looked up.
    uint64_t resolvedStructure_ = 0;

    uint32_t layerMasks_[32];  ///< bit b of row a: layers a and b collide
    /// Ignored serial pairs, sorted (a kept vector: ignoring a pair takes nothing from the heap
    /// once it has grown).
    std::vector<uint64_t> ignoredPairs_;
    static constexpr size_t kIgnoredPairsRoom = 64;
    /// How far a kinematic body's broadphase box reaches past its bounds, metres.
    static constexpr float kKinematicBoundsMargin = 0.3f;

    std::vector<PairEntry> current_;  ///< trigger pairs overlapping in this step
    std::vector<uint64_t> previous_;  ///< keys of the last step's pairs, sorted
    std::vector<TriggerEvent> events_;
    std::vector<Component*> receivers_;

    /// Registered bodies and colliders whose transforms moved since the last sync, each once
    /// (their slots' transform watches fill these).
    std::vector<RigidBody*> movedBodies_;
    std::vector<Collider*> movedColliders_;
    std::vector<RayQuery>* rayLog_ = nullptr;
    std::vector<RigidBody*> pushBodies_;    ///< scratch of PushMovedTransforms
    std::vector<Collider*> pushColliders_;  ///< scratch of PushMovedTransforms
};

}  // namespace engine
