/*
 * Keeps a list of live particles and advances it each frame: move and age them, drop the dead,
 * then spawn what the emission rate owes. Bursts and timed emission both go through Spawn, which
 * enforces the cap and draws start values from one random stream, seeded at the first spawn.
 * Fractions of a particle carry over between steps in owed_. The render registry lists the system
 * while it is active.
 */
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {
namespace {

float Uniform(std::mt19937& random, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

/// A unit direction within `angle` radians of +Z, spread evenly over the spherical cap.
Vec3 InCone(std::mt19937& random, float angle) {
    const float cosMax = std::cos(angle);
    // Equal slices of z cover equal areas of a sphere, so a uniform z spreads directions evenly,
    // where a uniform angle would crowd the axis. Angle 0 leaves only +Z; pi covers the whole
    // sphere.
    const float z = Uniform(random, cosMax, 1.0f);
    const float phi = Uniform(random, 0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("shape", &ParticleSystem::shape)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("texture", &ParticleSystem::texture)
        .Field("blend", &ParticleSystem::blend)
        .Field("seed", &ParticleSystem::seed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    const bool starting = !playing_;
    playing_ = true;
    toldToPlayOrStop_ = true;
    if (starting) Emit(burst);
}

void ParticleSystem::Stop() {
    playing_ = false;
    toldToPlayOrStop_ = true;
    // Drops the part-particle, so the next Play starts a fresh interval.
    owed_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Restart(int newSeed) {
    particles_.clear();
    seed = newSeed;
    // The next Spawn reseeds from the new seed; playing_ and emitted_ keep their values.
    seeded_ = false;
    owed_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Room for the whole burst at once, not a doubling per few particles.
    const size_t room = static_cast<size_t>(std::max(0, std::min(count, maxParticles)));
    particles_.reserve(std::max(particles_.capacity(), particles_.size() + room));
    for (int i = 0; i < count; ++i) Spawn(0.0f);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Removing the dead before emitting frees their places under maxParticles for this step's new
    // particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_ || emissionRate <= 0) return;
    // Emission moments fall every 1/rate s; each new particle has lived since its own moment.
    const double interval = 1.0 / emissionRate;
    // With rate 10, dt 0.25 and nothing owed, this gives 2.5: two particles are due, aged 0.15 s
    // and 0.05 s, and 0.5 carries over.
    double owed = owed_ + dt * static_cast<double>(emissionRate);
    int due = static_cast<int>(std::floor(owed + 1e-9));
    owed -= due;
    for (int i = 0; i < due; ++i) {
        const double preAge = (owed + (due - 1 - i)) * interval;
        Spawn(static_cast<float>(std::min<double>(preAge, dt)));
    }
    // The 1e-9 tolerance can round a sum just under a whole number up, leaving a tiny negative
    // remainder.
    owed_ = std::max(0.0, owed);
}

float ParticleSystem::SizeAt(float age01) const {
    const float end = endSize < 0 ? startSize : endSize;
    return startSize + (end - startSize) * std::clamp(age01, 0.0f, 1.0f);
}

Vec4 ParticleSystem::ColorAt(float age01) const {
    return glm::mix(startColor.ToVec4(), endColor.ToVec4(), std::clamp(age01, 0.0f, 1.0f));
}

void ParticleSystem::Spawn(float preAge) {
    // A particle whose emission moment lies a full lifetime back would already be dead, so a long
    // step skips it, uncounted.
    if (static_cast<int>(particles_.size()) >= maxParticles || preAge >= lifetime) return;
    if (!seeded_) {
        // Seeding waits for the first spawn, so a seed set after creation still counts; later
        // changes need Restart.
        random_.seed(static_cast<uint32_t>(seed) * 2654435761u ^ Object().Handle().index);
        seeded_ = true;
    }
    const Transform& t = GetTransform();
    Vec3 direction;
    Vec3 offset;
    if (shape == ParticleShape::Sphere) {
        direction = InCone(random_, 3.14159265f);
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius.
        offset = direction * radius * std::cbrt(Uniform(random_, 0.0f, 1.0f));
    } else {
        direction = InCone(random_, std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
        // The square root does the same for a disc's area: 0.25 lands at half the radius.
        const float r = radius * std::sqrt(Uniform(random_, 0.0f, 1.0f));
        const float phi = Uniform(random_, 0.0f, 6.2831853f);
        offset = {r * std::cos(phi), r * std::sin(phi), 0.0f};
    }
    const Quat rotation = t.Rotation();
    Particle p;
    p.velocity = rotation * direction * startSpeed;
    p.position = t.Position() + rotation * offset;
    p.lifetime = lifetime;
    if (preAge > 0) {
        // Catches up in one step, velocity before position as in Simulate, starting from where the
        // object is now.
        const Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
        p.velocity += gravity * preAge;
        p.position += p.velocity * preAge;
        p.age = preAge;
    }
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::OnFirstFrame() {
    // Decided here rather than at creation, so code that adds the component and then sets
    // playOnAwake is heard.
    if (playOnAwake && !toldToPlayOrStop_) {
        // The flag test above keeps an earlier Play from bursting twice and an earlier Stop from
        // being overruled.
        playing_ = true;
        Emit(burst);
    }
}

void ParticleSystem::OnActivate() {
    RenderSystem::Get().Registry().particles.Add(*this);
}

void ParticleSystem::OnDeactivate() {
    RenderSystem::Get().Registry().particles.Remove(*this);
}

void ParticleSystem::OnFrame() {
    Simulate(Time::Delta());
}

}  // namespace engine
