#pragma once
// WeaponEffects: the impact effects of shots and melee hits, chosen by the struck collider's
// surface tag: "Dirt", "Metal", "Wood", "Water", "Glass", "Flesh", "Stone", and a default for
// every other tag. A collider tagged "PlayerObject" (the girl) shows the "Flesh" effect.
// An effect is a burst of particles thrown off the surface along its normal plus a one-shot
// sound at the hit point; a melee hit plays the surface's melee sound instead when it has one
// (the melee set of default sounds), so a blow sounds different from an arrow.

#include <string>
#include <string_view>
#include <vector>

#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/Component.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace kit {

using namespace engine;

/// One surface's impact effect as authored: {"tag": "Wood", "color": [...], "particles": 10,
/// "speed": 2.5, "size": 0.04, "lifetime": 0.6, "gravity": 1, "sound": {...}, "meleeSound":
/// {...}}; every key but "tag" may be left out (an empty tag is the default effect).
struct SurfaceEffect {
    std::string tag;                   ///< the surface tag; empty for the default effect
    Color color{0.6f, 0.6f, 0.6f, 1};  ///< particle colour (fades out over each particle's life)
    int particles = 10;                ///< particles in the burst
    float speed = 2;                   ///< m/s off the surface
    float size = 0.04f;                ///< particle size, m
    float lifetime = 0.6f;             ///< s of game time
    float gravity = 1;                 ///< gravity modifier of the particles
    OneShotSound sound;                ///< played at the hit point for shots
    OneShotSound meleeSound;           ///< played instead for melee hits when it has a clip
};

class WeaponEffects : public Component {
    ENGINE_COMPONENT(WeaponEffects, Component)
public:
    static void Reflect(TypeBuilder<WeaponEffects>& t);

    /// The surfaces the kit knows, in the order of the tag list at the top of this file.
    static constexpr std::string_view kSurfaceTags[] = {"Dirt",  "Metal", "Wood", "Water",
                                                        "Glass", "Flesh", "Stone"};

    WeaponEffects();

    /// Effects by surface tag (authored; a new component has one for each surface tag).
    std::vector<SurfaceEffect> surfaceEffects;
    /// The effect of every tag not listed.
    SurfaceEffect defaultEffect;

    /// Shows the impact on `hitCol` at `point` (world, m) facing along `normal`: a particle
    /// burst (an object of its own, named "Impact " and the surface tag, that is deactivated
    /// when its particles are gone and shows a later impact) and the surface's sound.
    /// `npcAttack` marks hits dealt by a character (the same effect shows); `melee` picks the
    /// melee sound. Main thread, during a frame.
    void ImpactEffects(Collider& hitCol, const Vec3& point, bool npcAttack, bool melee,
                       const Vec3& normal);
    /// The effect a surface tag gets.
    const SurfaceEffect& EffectFor(std::string_view tag) const;

    /// The burst object of the last impact while its particles show (tests and tools), else
    /// empty.
    Ref<SceneObject> lastBurst;

    void OnFrame() override;
    void OnRemove() override;

private:
    /// A burst object kept for later impacts: in use until `freeAt` (game time, s).
    struct Burst {
        Ref<SceneObject> object;
        Ref<ParticleSystem> particles;
        double freeAt = 0;
    };

    void SpawnBurst(const SurfaceEffect& effect, const Vec3& point, const Vec3& normal);
    /// A burst to show the next impact with: a finished one, else a new one.
    Burst* TakeBurst(const std::string& name);

    std::vector<Burst> bursts_;
    /// Bursts shown so far: each one's random directions start from its own number, whichever
    /// object shows it.
    int burstsShown_ = 0;
    std::string nameScratch_;
};

}  // namespace kit

template <>
struct engine::FieldCodec<kit::SurfaceEffect> {
    static const char* Expected() {
        return "an object with \"tag\" and any of color, particles, speed, size, lifetime, "
               "gravity, sound, meleeSound";
    }
    static void Read(const Json& j, kit::SurfaceEffect& v, LoadContext& ctx);
    static Json Write(const kit::SurfaceEffect& v);
};
