// Particle systems: how many particles are emitted and alive over game time.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/core/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

struct EmissionCase {
    const char* what;
    float rate;      ///< per second
    float lifetime;  ///< seconds
    int maxParticles;
    float timeScale;
    int frames;  ///< at 60 per second
    int expectedAlive;
    uint64_t expectedEmitted;
};

class ParticleEmission : public ::testing::TestWithParam<EmissionCase> {};

// Emission moments fall every 1/rate s of game time; a particle is alive while its age is
// below its lifetime. The cases keep clear of moments that coincide with a frame boundary
// or a death, so rounding cannot decide them.
TEST_P(ParticleEmission, CountsFollowTheRateLifetimeAndCap) {
    const EmissionCase& c = GetParam();
    auto engine = MakeEngine();
    ParticleSystem& p = engine->CreateObject("Smoke").AddComponent<ParticleSystem>();
    p.emissionRate = c.rate;
    p.lifetime = c.lifetime;
    p.maxParticles = c.maxParticles;
    Time::SetScale(c.timeScale);
    engine->RunFrames(c.frames);
    EXPECT_EQ(p.ParticleCount(), c.expectedAlive) << c.what;
    EXPECT_EQ(p.EmittedCount(), c.expectedEmitted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Render, ParticleEmission,
    ::testing::Values(
        // 1.05 s at 10/s: moments 0.1 ... 1.0; alive those younger than 0.52 s (0.6 ... 1.0).
        EmissionCase{"steady stream", 10, 0.52f, 1000, 1, 63, 5, 10},
        // Nothing has died yet after 0.5 s with a 2 s life.
        EmissionCase{"all still alive", 30, 2, 1000, 1, 31, 15, 15},
        EmissionCase{"cap drops what does not fit", 100, 5, 20, 1, 60, 20, 20},
        // Half speed: 1.05 s of real time is 0.525 s of game time.
        EmissionCase{"bullet time halves the stream", 10, 5, 1000, 0.5f, 63, 5, 5},
        EmissionCase{"no game time, no particles", 10, 5, 1000, 0, 120, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Render, BurstsAreEmittedAtOnceAndCappedAndNeedNoPlaying) {
    auto engine = MakeEngine();
    ParticleSystem& p = engine->CreateObject("Sparks").AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.maxParticles = 12;
    p.lifetime = 0.5f;
    engine->RunFrames(10);
    EXPECT_EQ(p.ParticleCount(), 0) << "not playing: no stream";
    p.Emit(8);
    EXPECT_EQ(p.ParticleCount(), 8);
    p.Emit(8);
    EXPECT_EQ(p.ParticleCount(), 12) << "capped at maxParticles";
    engine->RunFrames(31);  // 0.516 s: the burst has lived out its 0.5 s
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_EQ(p.EmittedCount(), 12u);
}

// A reused system (an impact burst shown again) restarts its random directions from the seed
// it is given: the same seed repeats the same burst, another seed gives another.
TEST(Render, ARestartedSystemRepeatsItsSeedsBurstAndAnotherSeedDiffers) {
    auto engine = MakeEngine();
    ParticleSystem& p = engine->CreateObject("Sparks").AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.coneAngle = 60;
    p.seed = 7;
    auto velocities = [&p] {
        std::vector<Vec3> out;
        for (const Particle& q : p.Particles()) out.push_back(q.velocity);
        return out;
    };
    p.Emit(6);
    const std::vector<Vec3> first = velocities();
    p.Emit(6);
    p.Restart(7);
    EXPECT_EQ(p.ParticleCount(), 0) << "the old particles go";
    p.Emit(6);
    EXPECT_EQ(velocities(), first);
    p.Restart(8);
    p.Emit(6);
    const std::vector<Vec3> other = velocities();
    ASSERT_EQ(other.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(other[i], first[i]) << "particle " << i;
    }
}

// A break's shards must be there at the moment of the break, even in the slowest bullet time:
// the burst comes out whole when the system starts playing, whatever the time scale, and again
// only when it starts again.
TEST(Render, TheBurstComesOutWholeEachTimeTheSystemStartsPlaying) {
    auto engine = MakeEngine();
    Time::SetScale(0.01f);
    SceneObject& fx = engine->CreateObject("FX");
    fx.SetActive(false);
    ParticleSystem& p = fx.AddComponent<ParticleSystem>();
    p.emissionRate = 0;
    p.burst = 20;
    p.lifetime = 1;
    engine->RunFrames(3);
    EXPECT_EQ(p.EmittedCount(), 0u) << "inactive: not started";
    fx.SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(p.ParticleCount(), 20) << "played on awake";
    engine->RunFrames(30);
    EXPECT_EQ(p.EmittedCount(), 20u) << "a burst, not a stream";
    p.Play();
    EXPECT_EQ(p.EmittedCount(), 20u) << "already playing: no second burst";
    p.Stop();
    p.Play();
    EXPECT_EQ(p.EmittedCount(), 40u);
    Time::SetScale(1);
}

TEST(Render, ParticlesFlyFromTheEmitterAndFallWithTheGravityModifier) {
    auto engine = MakeEngine();
    SceneObject& o = engine->CreateObject("Fountain");
    o.GetTransform().SetPosition({1, 2, 3});
    // Forward (+Z) turned to +Y: the cone points up.
    o.GetTransform().SetEuler({-90, 0, 0});
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.coneAngle = 0;
    p.radius = 0;
    p.startSpeed = 5;
    p.gravityModifier = 1;
    p.lifetime = 10;
    p.Emit(1);
    engine->RunFrames(30);  // 0.5 s
    ASSERT_EQ(p.ParticleCount(), 1);
    const Particle& q = p.Particles()[0];
    // Semi-implicit steps land within a few centimetres of y0 + v t - g t² / 2.
    const float t = 0.5f;
    EXPECT_NEAR(q.position.y, 2 + 5 * t - 0.5f * ParticleSystem::kGravity * t * t, 0.05f);
    EXPECT_NEAR(q.position.x, 1, 1e-4f);
    EXPECT_NEAR(q.position.z, 3, 1e-4f);
}

TEST(Render, ParticlesAreDrawnAsCameraFacingBillboardsBackToFront) {
    auto engine = MakeEngine();
    Camera& camera =
        AddObjectLookingAt(*engine, "Camera", {0, 0, -10}, {0, 0, 0}).AddComponent<Camera>();
    SceneObject& o = engine->CreateObject("Puff");
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.shape = ParticleShape::Sphere;
    p.radius = 2;
    p.startSpeed = 0;
    p.startSize = 0.5f;
    p.lifetime = 10;
    p.Emit(20);
    engine->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    ASSERT_EQ(frame.worldVertices.size(), 20u * 6u);
    const Vec3 forward = camera.GetTransform().Forward();
    float lastDepth = 1e9f;
    for (size_t i = 0; i < frame.worldVertices.size(); i += 6) {
        const Vec3 a = frame.worldVertices[i].position;
        const Vec3 b = frame.worldVertices[i + 1].position;
        const Vec3 c = frame.worldVertices[i + 2].position;
        // Each quad is startSize across and lies in a plane facing the camera.
        EXPECT_NEAR(glm::distance(a, b), 0.5f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(glm::normalize(glm::cross(b - a, c - a)), forward)), 1.0f,
                    1e-4f);
        const float depth = glm::dot((a + c) * 0.5f - camera.GetTransform().Position(), forward);
        EXPECT_LE(depth, lastDepth + 1e-4f);
        lastDepth = depth;
    }
}

}  // namespace
}  // namespace rendertest
