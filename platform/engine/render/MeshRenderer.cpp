/*
 * Holds a renderer's mesh and material and works out the mesh's world box, again only when its
 * inputs change. Activation enters it in the RenderSystem registry and deactivation takes it out.
 * The material stays shared until GetMaterial copies it, and SetSharedMaterial returns to sharing.
 */
#include "platform/engine/render/MeshRenderer.h"

#include <fmt/format.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/MaterialLibrary.h"
#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh_)
        .Field("material", &MeshRenderer::material_)
        .Field("castShadows", &MeshRenderer::castShadows);
}

bool MeshRenderer::SetMesh(std::string_view meshName) {
    MeshHandle found = MeshLibrary::Find(meshName);
    if (!found) {
        ErrorLog::Write(fmt::format("{}: MeshRenderer: no mesh called \"{}\"", Path(), meshName));
        return false;
    }
    mesh_ = std::move(found);
    return true;
}

void MeshRenderer::SetSharedMaterial(MaterialHandle material) {
    material_ = material ? std::move(material) : MaterialLibrary::Default();
    ownsMaterial_ = false;
}

// The reference points into the instance held by material_, so do not keep it across
// SetSharedMaterial, which lets go of that instance.
Material& MeshRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        auto own = std::make_shared<Material>(*SharedMaterial());
        own->name.clear();
        material_ = std::move(own);
        ownsMaterial_ = true;
    }
    return *material_;
}

const Bounds& MeshRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    const uint64_t meshId = mesh_ ? mesh_->Id() : 0;
    const uint64_t meshVersion = mesh_ ? mesh_->Version() : 0;
    // The id is compared too, since two different meshes can both be at version 1. Id 0 means no
    // mesh; real ids start at 1. Without a mesh the box is a single point at the object's
    // position.
    if (t.Version() != boundsTransformVersion_ || meshId != boundsMeshId_ ||
        meshVersion != boundsMeshVersion_) {
        worldBounds_ = mesh_ ? TransformBounds(mesh_->LocalBounds(), t.LocalToWorld())
                             : Bounds{t.Position(), t.Position()};
        boundsTransformVersion_ = t.Version();
        boundsMeshId_ = meshId;
        boundsMeshVersion_ = meshVersion;
    }
    return worldBounds_;
}

void MeshRenderer::OnActivate() {
    RenderSystem::Get().Registry().meshes.Add(*this);
}

void MeshRenderer::OnDeactivate() {
    RenderSystem::Get().Registry().meshes.Remove(*this);
}

}  // namespace engine
