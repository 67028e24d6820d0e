/*
 * Creates an object from a template and, for a positive lifetime, schedules its removal straight
 * away.
 */
#include "kit/characters/TimedSpawn.h"

#include "platform/engine/core/Engine.h"

namespace kit {

engine::SceneObject* SpawnTimed(const engine::TemplateRef& effect, const engine::Vec3& position,
                                const engine::Quat& rotation, float lifetime) {
    if (effect.Empty()) return nullptr;
    engine::Engine& engine = engine::Engine::Current();
    engine::SceneObject& spawned = engine.Instantiate(effect, position, rotation);
    if (lifetime > 0) engine.Destroy(spawned, lifetime);
    // With a positive lifetime this pointer goes stale once the time is up, so don't store it
    // beyond that.
    return &spawned;
}

}  // namespace kit
