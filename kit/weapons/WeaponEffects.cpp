/*
 * Turns a hit on a collider into a particle burst and a one-shot sound, and converts surface
 * effects to and from JSON. ImpactEffects looks up the effect for the struck tag, SpawnBurst sets
 * up a burst object obtained from TakeBurst, and the sound plays at the same point. Burst objects
 * are kept in one list and reused; the game time in `freeAt` tells TakeBurst and OnFrame when a
 * burst is finished. OnFrame puts finished objects to sleep, and OnRemove hands the remaining ones
 * to the engine to destroy.
 */
#include "kit/weapons/WeaponEffects.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/ParticleSystem.h"

namespace kit {

namespace {

/// The girl's colliders carry this tag; they bleed like any flesh.
constexpr std::string_view kGirlTag = "PlayerObject";
// EffectFor looks the girl's hits up under this tag, so an authored list without a "Flesh" entry
// gives her the default effect.
constexpr std::string_view kFleshTag = "Flesh";
/// Extra time a burst object stays after its particles' lifetime, s of game time.
constexpr float kBurstLinger = 0.1f;

// Fixes the distance range at 2 to 60 for every sound built here, so the calls below differ only
// in clip, volume and pitch.
OneShotSound Sound(const char* clip, float volume, float pitch) {
    OneShotSound s;
    s.clip = clip;
    s.volume = volume;
    s.pitch = pitch;
    s.minDistance = 2;
    s.maxDistance = 60;
    return s;
}

// Leaves `size` and `lifetime` at the struct's own defaults, 0.04 m and 0.6 s, so each effect
// built here keeps its burst object busy for 0.7 s.
SurfaceEffect Surface(std::string tag, Color color, int particles, float speed, float gravity,
                      OneShotSound sound, OneShotSound melee) {
    SurfaceEffect e;
    e.tag = std::move(tag);
    e.color = color;
    e.particles = particles;
    e.speed = speed;
    e.gravity = gravity;
    e.sound = std::move(sound);
    e.meleeSound = std::move(melee);
    return e;
}

}  // namespace

// Fills both authored fields so that a new component works without any data. A few clips serve
// several surfaces and are told apart by pitch: "hit_stone" plays shots at 0.6 for dirt, 1.0 for
// stone and 1.7 for metal.
WeaponEffects::WeaponEffects() {
    // The kit's own look for each surface: dust, sparks, splinters, spray, shards, blood, grit.
    surfaceEffects = {
        Surface("Dirt", {0.45f, 0.34f, 0.22f, 1}, 14, 1.6f, 1.2f, Sound("hit_stone", 0.5f, 0.6f),
                Sound("hit_stone", 0.6f, 0.55f)),
        Surface("Metal", {1.0f, 0.85f, 0.45f, 1}, 12, 4.0f, 0.6f, Sound("hit_stone", 0.8f, 1.7f),
                Sound("hit_stone", 0.9f, 1.5f)),
        Surface("Wood", {0.62f, 0.45f, 0.26f, 1}, 10, 2.2f, 1.0f, Sound("hit_wood", 0.8f, 1.0f),
                Sound("hit_wood", 0.9f, 0.85f)),
        Surface("Water", {0.7f, 0.85f, 1.0f, 0.8f}, 16, 2.8f, 1.5f, Sound("pop", 0.5f, 0.5f),
                Sound("pop", 0.6f, 0.45f)),
        Surface("Glass", {0.85f, 0.95f, 1.0f, 0.9f}, 12, 3.0f, 1.0f,
                Sound("break_glass", 0.5f, 1.2f), Sound("break_glass", 0.6f, 1.0f)),
        Surface("Flesh", {0.55f, 0.02f, 0.02f, 1}, 12, 1.8f, 1.0f, Sound("hit_flesh", 0.8f, 1.0f),
                Sound("hit_flesh", 1.0f, 0.9f)),
        Surface("Stone", {0.6f, 0.6f, 0.58f, 1}, 10, 2.5f, 1.0f, Sound("hit_stone", 0.8f, 1.0f),
                Sound("hit_stone", 0.9f, 0.9f)),
    };
    // Kept outside the list with an empty tag; SpawnBurst names its objects "Impact Default".
    defaultEffect = Surface("", {0.6f, 0.6f, 0.6f, 1}, 8, 2.0f, 1.0f, Sound("hit_wood", 0.6f, 1.1f),
                            Sound("hit_wood", 0.8f, 0.95f));
}

void WeaponEffects::Reflect(TypeBuilder<WeaponEffects>& t) {
    t.Field("surfaceEffects", &WeaponEffects::surfaceEffects)
        .Field("defaultEffect", &WeaponEffects::defaultEffect);
}

const SurfaceEffect& WeaponEffects::EffectFor(std::string_view tag) const {
    // The swap comes before the search, so a list entry tagged "PlayerObject" is never matched.
    if (tag == kGirlTag) tag = kFleshTag;
    // The first match wins when a tag is listed twice. Entries with an empty tag are skipped, so
    // an untagged collider falls through to the default effect.
    for (const SurfaceEffect& e : surfaceEffects) {
        if (!e.tag.empty() && e.tag == tag) return e;
    }
    return defaultEffect;
}

void WeaponEffects::ImpactEffects(Collider& hitCol, const Vec3& point, bool npcAttack, bool melee,
                                  const Vec3& normal) {
    (void)npcAttack;
    // The reference points into `surfaceEffects` or at `defaultEffect`, so neither may be changed
    // until the sound has been started.
    const SurfaceEffect& effect = EffectFor(hitCol.Tag());
    SpawnBurst(effect, point, normal);
    // A melee hit falls back to the shot sound when the surface has no melee clip, so it isn't
    // silent for want of one.
    const OneShotSound& sound =
        melee && !effect.meleeSound.clip.empty() ? effect.meleeSound : effect.sound;
    OneShotAudio::Play(sound, point);
}

void WeaponEffects::SpawnBurst(const SurfaceEffect& effect, const Vec3& point, const Vec3& normal) {
    // An effect without particles takes no burst object; its sound still plays, because
    // ImpactEffects goes on after this returns.
    if (effect.particles <= 0) return;
    // Built in a member string so that its capacity is reused from one impact to the next.
    nameScratch_.assign("Impact ");
    nameScratch_.append(effect.tag.empty() ? std::string_view("Default") : effect.tag);
    Burst* burst = TakeBurst(nameScratch_);
    if (!burst) return;
    SceneObject& object = *burst->object;
    // A reused object still stands at its previous impact, so it is moved before anything is
    // emitted.
    object.GetTransform().SetPositionAndRotation(point, LookRotation(normal));
    // Every setting is written for each impact, because a reused system still holds those of the
    // last surface it showed.
    ParticleSystem& particles = *burst->particles;
    particles.playOnAwake = false;
    // With no continuous emission, the particles come from the single Emit call below.
    particles.emissionRate = 0;
    particles.shape = ParticleShape::Cone;
    particles.coneAngle = 40;
    particles.radius = 0.02f;
    particles.startSpeed = effect.speed;
    particles.startSize = effect.size;
    // Particles shrink to half their size over their life, from 0.04 m to 0.02 m by default.
    particles.endSize = effect.size * 0.5f;
    particles.lifetime = effect.lifetime;
    particles.gravityModifier = effect.gravity;
    particles.startColor = effect.color;
    // Same colour with zero alpha, so particles fade without changing hue.
    particles.endColor = {effect.color.r, effect.color.g, effect.color.b, 0};
    // The cap follows the burst: a system that showed 12 metal sparks must have room for 16 water
    // drops.
    particles.maxParticles = effect.particles;
    // The first burst of a run starts from the component's own seed, as a new system would.
    particles.Restart(1 + burstsShown_++);
    particles.Emit(effect.particles);
    // A burst shown at game time 10 with a lifetime of 0.6 s is free again at 10.7.
    burst->freeAt = Time::Game() + effect.lifetime + kBurstLinger;
    lastBurst = &object;
}

// Looks first for a finished burst, then for an entry whose object is gone, and adds an entry only
// when both searches fail. The caller must set `freeAt`, which marks the burst as busy. The
// pointer is good only until `bursts_` next grows or is cleared.
WeaponEffects::Burst* WeaponEffects::TakeBurst(const std::string& name) {
    const double now = Time::Game();
    Burst* taken = nullptr;
    for (Burst& b : bursts_) {
        // One that went with its scene is made again below.
        if (!b.object || !b.particles) continue;
        // An inactive object can be taken whatever its `freeAt` says; an active one only once its
        // time has come.
        if (b.object->ActiveSelf() && b.freeAt > now) continue;
        taken = &b;
        break;
    }
    if (!taken) {
        // Refilling an entry whose object is gone keeps the list from growing with each scene
        // change.
        for (Burst& b : bursts_) {
            if (!b.object || !b.particles) {
                taken = &b;
                break;
            }
        }
        if (!taken) taken = &bursts_.emplace_back();
        SceneObject& object = Engine::Current().CreateObject(name);
        ParticleSystem& particles = object.AddComponent<ParticleSystem>();
        particles.playOnAwake = false;
        taken->object = &object;
        taken->particles = &particles;
        return taken;
    }
    SceneObject& object = *taken->object;
    // The object may have shown another surface last, so its name is brought up to date.
    if (object.Name() != name) object.SetName(name);
    if (!object.ActiveSelf()) object.SetActive(true);
    return taken;
}

void WeaponEffects::OnFrame() {
    const double now = Time::Game();
    for (Burst& b : bursts_) {
        SceneObject* object = b.object.Get();
        if (!object || !object->ActiveSelf() || b.freeAt > now) continue;
        // Its particles are gone: it leaves the frame until the next impact.
        object->SetActive(false);
        // Cleared only if it refers to this object: an older burst that ends must not wipe the
        // reference to a newer one.
        if (lastBurst.Get() == object) lastBurst.Reset();
    }
}

void WeaponEffects::OnRemove() {
    // Bursts still showing finish; no one would show a later impact with the others.
    const double now = Time::Game();
    for (Burst& b : bursts_) {
        if (SceneObject* object = b.object.Get()) {
            // A burst with `freeAt` 10.7 removed at 10.2 gets a delay of 0.5 s; one already past
            // its time gets 0 instead of a negative delay.
            Engine::Current().Destroy(*object, std::max(0.0, b.freeAt - now));
        }
    }
    bursts_.clear();
}

}  // namespace kit

namespace engine {

namespace {

// A missing key leaves `v` as it was, which is how the defaults set by the caller survive.
template <typename T>
void ReadKey(const Json& j, const char* key, T& v, LoadContext& ctx) {
    if (j.contains(key)) FieldCodec<T>::Read(j.at(key), v, ctx);
}

}  // namespace

void FieldCodec<kit::SurfaceEffect>::Read(const Json& j, kit::SurfaceEffect& v, LoadContext& ctx) {
    // Only "tag" is required; keys that are not read below are ignored without an error.
    if (!j.is_object() || !j.contains("tag")) throw FieldError(Expected());
    // Resetting first means that keys left out get the struct's defaults, not values from an
    // earlier read.
    v = {};
    FieldCodec<std::string>::Read(j.at("tag"), v.tag, ctx);
    ReadKey(j, "color", v.color, ctx);
    ReadKey(j, "particles", v.particles, ctx);
    ReadKey(j, "speed", v.speed, ctx);
    ReadKey(j, "size", v.size, ctx);
    ReadKey(j, "lifetime", v.lifetime, ctx);
    ReadKey(j, "gravity", v.gravity, ctx);
    ReadKey(j, "sound", v.sound, ctx);
    ReadKey(j, "meleeSound", v.meleeSound, ctx);
}

// Writes all keys, even those equal to their defaults, so saved data does not change meaning if a
// default does.
Json FieldCodec<kit::SurfaceEffect>::Write(const kit::SurfaceEffect& v) {
    return Json{{"tag", v.tag},
                {"color", FieldCodec<Color>::Write(v.color)},
                {"particles", v.particles},
                {"speed", ShortestFloat(v.speed)},
                {"size", ShortestFloat(v.size)},
                {"lifetime", ShortestFloat(v.lifetime)},
                {"gravity", ShortestFloat(v.gravity)},
                {"sound", FieldCodec<kit::OneShotSound>::Write(v.sound)},
                {"meleeSound", FieldCodec<kit::OneShotSound>::Write(v.meleeSound)}};
}

}  // namespace engine
