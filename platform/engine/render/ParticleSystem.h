#pragma once
// ParticleSystem: billboards emitted from its object, simulated in world space on game time
// (they stand still at time scale 0 and slow down in bullet time). Emission is continuous at
// `emissionRate` while playing; `burst` particles come out at once each time it starts playing
// (a break's shards are there at the very moment of the break, even in the slowest bullet
// time); Emit(n) adds a burst at any time.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine {

/// Where particles start and which way they fly: Cone from the object along its forward axis
/// (+Z), spreading up to coneAngle; Sphere outwards in every direction from inside radius.
enum class ParticleShape { Cone, Sphere };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, {engine::ParticleShape::Cone, "Cone"},
                  {engine::ParticleShape::Sphere, "Sphere"});

namespace engine {

struct Particle {
    Vec3 position{0};    ///< world metres
    Vec3 velocity{0};    ///< metres per second
    float age = 0;       ///< seconds
    float lifetime = 1;  ///< seconds
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    static constexpr float kGravity = 9.81f;  ///< metres per second², downwards

    float emissionRate = 10;    ///< particles per second of game time while playing
    int burst = 0;              ///< particles emitted at once whenever it starts playing
    float lifetime = 1;         ///< seconds
    float startSpeed = 2;       ///< metres per second
    float startSize = 0.2f;     ///< metres across
    float endSize = -1;         ///< metres across at the end of life; negative: startSize
    float gravityModifier = 0;  ///< multiplies gravity (1: falls like a stone)
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25;     ///< degrees from the axis (Cone)
    float radius = 0.1f;      ///< metres: the cone's base or the sphere (start positions)
    int maxParticles = 1000;  ///< alive at once; emission beyond it is dropped
    bool playOnAwake = true;  ///< starts playing at its first frame unless Play or Stop came first
    TextureHandle texture;    ///< null: the SoftParticle built-in
    BlendMode blend = BlendMode::Alpha;
    int seed = 1;  ///< varies the random directions (mixed with the object)

    /// Starts playing; a system not already playing emits its burst.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Emits `count` particles now (capped at maxParticles alive), playing or not.
    void Emit(int count);
    /// Removes every live particle.
    void Clear();
    /// Removes every live particle and starts the random directions again from `newSeed`
    /// (mixed with the object), so a reused system shows what a new one with that seed would.
    void Restart(int newSeed);

    /// Advances the simulation by `dt` seconds (the per-frame step does it with the game-time
    /// frame delta): ages and moves live particles, removes dead ones, then emits what the
    /// emission rate owes for the interval, each new particle already aged by the part of the
    /// interval since its own emission moment.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Particles emitted since creation (bursts included, dropped ones not).
    uint64_t EmittedCount() const { return emitted_; }

    /// Size and colour of a particle at `age01` (0 at birth, 1 at death).
    float SizeAt(float age01) const;
    Vec4 ColorAt(float age01) const;

    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    void Spawn(float preAge);

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool toldToPlayOrStop_ = false;  ///< Play or Stop was called: playOnAwake no longer decides
    double owed_ = 0;                ///< emission owed but not yet a whole particle
    uint64_t emitted_ = 0;
};

}  // namespace engine
