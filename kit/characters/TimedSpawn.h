#pragma once
// Short-lived objects the receivers leave behind (break and explosion effects, pieces).

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Template.h"

namespace engine {
class SceneObject;
}

namespace kit {

/// Instantiates `effect` at a world placement in the active scene and destroys it after
/// `lifetime` s of game time (0 or less keeps it). An empty template spawns nothing and returns
/// null. Main thread; the template's creation steps run before this returns.
engine::SceneObject* SpawnTimed(const engine::TemplateRef& effect, const engine::Vec3& position,
                                const engine::Quat& rotation, float lifetime);

}  // namespace kit
