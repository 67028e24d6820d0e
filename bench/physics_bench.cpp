// Benchmarks of the physics module, each against bare Bullet in the same run.
//
// Rays: 10,000 casts of 150 m through a level-sized scene (about 300 static colliders and 60
// bodies), through Physics::Raycast and straight through Bullet's rayTest with its stock
// closest-hit callback on the same Bullet world. Budget: the platform's overhead ≤ 10 %.
// The platform meets each candidate shape exactly instead of through Bullet's iterative convex
// cast, so it is faster, and it reports a few hits fewer: rays that Bullet says hit at points
// outside the box it names (grazing corners, and some far off).
// Step: one physics step with 200 dynamic boxes, 50 triggers and an arrow swept at 60 m/s,
// against a bare Bullet world holding the same objects (no sync, no triggers, no sweep).
// The *Interleaved entries time both sides alternately inside one loop and report the
// overhead as a counter, so drifts of the machine hit both alike.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Engine> MakeEngine() {
    RegisterPhysicsTypes();
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(0.02);
    return std::make_unique<Engine>(std::move(o));
}

SceneObject& Box(Engine& e, const Vec3& at, const Vec3& size, bool trigger = false) {
    SceneObject& o = e.CreateObject("Box");
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

// ---- Ray casts ----------------------------------------------------------------------------------

struct Ray {
    Vec3 origin, direction;
};

constexpr int kRays = 10000;
constexpr float kRayLength = 150;

/// A 200 × 200 m level: ground, 300 static boxes and pillars, 60 crates at rest; and the rays.
struct RayScene {
    std::unique_ptr<Engine> engine = MakeEngine();
    std::vector<Ray> rays;

    RayScene() {
        Engine& e = *engine;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-90, 90), size(0.5f, 6), unit(-1, 1);
        Box(e, {0, -0.5f, 0}, {200, 1, 200});
        for (int i = 0; i < 299; ++i) {
            const Vec3 s(size(random), size(random), size(random));
            Box(e, {across(random), s.y / 2, across(random)}, s);
        }
        for (int i = 0; i < 60; ++i) {
            SceneObject& crate = Box(e, {across(random), 0.5f, across(random)}, {1, 1, 1});
            crate.AddComponent<RigidBody>();
        }
        // Settled and asleep, as most of a level is when the player shoots.
        e.RunFrames(150);
        for (int i = 0; i < kRays; ++i) {
            rays.push_back({{across(random), 1.6f, across(random)},
                            glm::normalize(Vec3(unit(random), unit(random) * 0.2f, unit(random)))});
        }
    }
    int CastPlatform() const {
        int hits = 0;
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, kRayLength);
        return hits;
    }
    int CastBullet() const {
        int hits = 0;
        btDiscreteDynamicsWorld& world = engine->Service<PhysicsWorld>().BulletWorld();
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vec3 end = r.origin + r.direction * kRayLength;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
        return hits;
    }
};

void BM_RaycastPlatform(benchmark::State& state) {
    RayScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.CastPlatform());
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastPlatform)->Unit(benchmark::kMillisecond);

void BM_RaycastBareBullet(benchmark::State& state) {
    RayScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.CastBullet());
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastBareBullet)->Unit(benchmark::kMillisecond);

void BM_RaycastInterleaved(benchmark::State& state) {
    RayScene scene;
    double platform = 0, bullet = 0;
    int hitsPlatform = 0, hitsBullet = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        hitsPlatform = scene.CastPlatform();
        const auto t1 = Clock::now();
        hitsBullet = scene.CastBullet();
        const auto t2 = Clock::now();
        platform += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bullet += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * kRays;
    state.counters["platform_ns_per_ray"] = platform / n;
    state.counters["bullet_ns_per_ray"] = bullet / n;
    state.counters["overhead_pct"] = (platform / bullet - 1) * 100;
    // Bullet's count includes its false hits (see the top of this file).
    state.counters["hits_platform"] = hitsPlatform;
    state.counters["hits_bullet"] = hitsBullet;
}
BENCHMARK(BM_RaycastInterleaved)->Unit(benchmark::kMillisecond);

// ---- One physics step
// -----------------------------------------------------------------------------

constexpr int kSteps = 300;         ///< steps per run: boxes fall, pile up and settle
constexpr int kRelaunchEvery = 25;  ///< the arrow starts again every this many steps
constexpr float kStep = 0.02f;

struct Placement {
    std::vector<Vec3> boxes, triggers;
};

Placement Layout() {
    Placement p;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f), across(-12, 12);
    for (int i = 0; i < 200; ++i) {
        p.boxes.push_back({static_cast<float>(i % 10) * 1.5f - 7 + jitter(random),
                           1 + static_cast<float>(i / 10) * 1.2f,
                           static_cast<float>((i / 10) % 4) * 1.5f - 2 + jitter(random)});
    }
    for (int i = 0; i < 50; ++i) p.triggers.push_back({across(random), 1, across(random)});
    return p;
}

/// The step scene through the platform.
struct PlatformStep {
    std::unique_ptr<Engine> engine = MakeEngine();
    PhysicsWorld& world = engine->Service<PhysicsWorld>();
    RigidBody* arrow = nullptr;
    int steps = 0;

    PlatformStep() {
        const Placement p = Layout();
        Box(*engine, {0, -0.5f, 0}, {60, 1, 60});
        for (const Vec3& at : p.boxes) Box(*engine, at, {1, 1, 1}).AddComponent<RigidBody>();
        for (const Vec3& at : p.triggers) Box(*engine, at, {2, 2, 0.2f}, true);
        SceneObject& a = Box(*engine, {0, 1, -20}, {0.05f, 0.05f, 0.8f}, true);
        arrow = &a.AddComponent<RigidBody>();
        arrow->SetUseGravity(false);
        world.Sync();
    }
    void Step() {
        if (steps++ % kRelaunchEvery == 0) {
            arrow->GetTransform().SetPosition({0, 1, -20});
            arrow->SetVelocity({0, 0, 60});
        }
        world.OnSimulate(kStep);
    }
};

/// The same objects in a bare Bullet world.
struct BareStep {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape triggerShape{btVector3(1, 1, 0.1f)};
    btBoxShape arrowShape{btVector3(0.025f, 0.025f, 0.4f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* arrow = nullptr;
    int steps = 0;

    BareStep() {
        world.setGravity(btVector3(0, -9.81f, 0));
        AddStatic(groundShape, {0, -0.5f, 0}, false);
        const Placement p = Layout();
        for (const Vec3& at : p.boxes) AddBody(boxShape, at);
        for (const Vec3& at : p.triggers) AddStatic(triggerShape, at, true);
        arrow = AddBody(arrowShape, {0, 1, -20});
        arrow->setCollisionFlags(arrow->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        arrow->setGravity(btVector3(0, 0, 0));
        arrow->setFlags(BT_DISABLE_WORLD_GRAVITY);
    }
    ~BareStep() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    void AddStatic(btBoxShape& shape, const Vec3& at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        if (trigger)
            o->setCollisionFlags(o->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    btRigidBody* AddBody(btBoxShape& shape, const Vec3& at) {
        btVector3 inertia;
        shape.calculateLocalInertia(1, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape, inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
    void Step() {
        if (steps++ % kRelaunchEvery == 0) {
            arrow->setCenterOfMassTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0, 1, -20)));
            arrow->setLinearVelocity(btVector3(0, 0, 60));
            arrow->activate(true);
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_StepPlatform(benchmark::State& state) {
    PlatformStep scene;
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_StepPlatform)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_StepBareBullet(benchmark::State& state) {
    BareStep scene;
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_StepBareBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_StepInterleaved(benchmark::State& state) {
    PlatformStep platformScene;
    BareStep bareScene;
    double platform = 0, bullet = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        platformScene.Step();
        const auto t1 = Clock::now();
        bareScene.Step();
        const auto t2 = Clock::now();
        platform += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bullet += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["platform_us_per_step"] = platform / n;
    state.counters["bullet_us_per_step"] = bullet / n;
    state.counters["overhead_pct"] = (platform / bullet - 1) * 100;
}
BENCHMARK(BM_StepInterleaved)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
