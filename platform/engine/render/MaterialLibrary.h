#pragma once
// MaterialLibrary: shared materials by name. "Default" (white, lit) always exists. The game
// registers its materials at start-up; editing a shared material changes every renderer that
// uses it (per-object changes go through MeshRenderer::GetMaterial). Lookups are safe from any
// thread; edit materials on the main thread only.

#include <string>
#include <string_view>

#include "platform/engine/render/Material.h"

namespace engine {

class MaterialLibrary {
public:
    /// Registers a copy of `material` under `name` (its `name` field is set to it), replacing
    /// an earlier material of that name for later lookups.
    static MaterialHandle Register(const std::string& name, const Material& material);
    /// The material called `name`, or null.
    static MaterialHandle Find(std::string_view name);
    /// The shared "Default" material.
    static MaterialHandle Default();
    /// Forgets every registered material ("Default" is made again on demand). Tests.
    static void ClearRegistered();
};

}  // namespace engine
