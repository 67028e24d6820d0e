#pragma once
// MeshRenderer: draws a mesh at its object's transform with a material.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialLibrary.h"
#include "platform/engine/render/MeshAsset.h"

namespace engine {

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer, Component)
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    bool castShadows = true;  ///< whether it shows in the sun's shadow map

    const MeshHandle& Mesh() const { return mesh_; }
    void SetMesh(MeshHandle mesh) { mesh_ = std::move(mesh); }
    /// Sets the mesh by library name; an unknown name is an error line and leaves it as it was.
    bool SetMesh(std::string_view meshName);

    /// The material as shared (never null: the "Default" material when none is set). Editing it
    /// changes every renderer that shares it.
    const MaterialHandle& SharedMaterial() const { return material_; }
    /// Shares `material` (null: the "Default" material); drops this renderer's own instance.
    void SetSharedMaterial(MaterialHandle material);
    /// This renderer's own material instance: on first use a copy of the shared material, so
    /// changes affect this object only (the arrow's trail colour, a panning texture).
    Material& GetMaterial();

    /// World-space box of the mesh (cached per transform and mesh version).
    const Bounds& WorldBounds() const;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    MeshHandle mesh_;
    MaterialHandle material_ = MaterialLibrary::Default();
    bool ownsMaterial_ = false;
    mutable Bounds worldBounds_;
    mutable uint64_t boundsTransformVersion_ = ~0ull;
    mutable uint64_t boundsMeshId_ = 0;
    mutable uint64_t boundsMeshVersion_ = 0;
};

}  // namespace engine
