#pragma once
// MeshAsset: a named mesh the renderers draw, holding its CPU data. Backends upload it on first
// use and again whenever its version changes; an asset nobody holds any more is freed on the
// GPU too.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/render/mesh/Mesh.h"

namespace engine {

class MeshAsset : public std::enable_shared_from_this<MeshAsset> {
public:
    /// An asset of `data` (which should be valid: MeshData::IsValid). `name` may be empty for a
    /// mesh made in code that is not registered.
    MeshAsset(std::string name, MeshData data);

    const std::string& Name() const { return name_; }
    const MeshData& Data() const { return data_; }
    const Bounds& LocalBounds() const { return data_.bounds; }
    /// Unique for the process, never reused (backends key their caches on it).
    uint64_t Id() const { return id_; }
    /// Rises by one on every Replace.
    uint64_t Version() const { return version_; }

    /// Replaces the mesh (main thread, outside rendering); backends upload it again.
    void Replace(MeshData data);

private:
    std::string name_;
    MeshData data_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using MeshHandle = std::shared_ptr<MeshAsset>;

/// Scene files name a mesh: a built-in ("Box", "Sphere", "Capsule", "Cylinder", "Plane",
/// "Cone") or one the game registered in the MeshLibrary; null or "" leaves it empty.
template <>
struct FieldCodec<MeshHandle> {
    static const char* Expected() {
        return "the name of a mesh (Box, Sphere, Capsule, Cylinder, Plane, Cone, or one the game "
               "registered)";
    }
    static void Read(const Json& j, MeshHandle& v, LoadContext&);
    static Json Write(const MeshHandle& v);
};

}  // namespace engine
