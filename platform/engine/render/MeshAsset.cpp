/*
 * Gives each mesh a process-wide id and a version, and turns mesh handles into scene-file names
 * and back through MeshLibrary.
 */
#include "platform/engine/render/MeshAsset.h"

#include "platform/engine/render/MeshLibrary.h"

namespace engine {
namespace {

std::atomic<uint64_t> gNextMeshId{1};

}  // namespace

MeshAsset::MeshAsset(std::string name, MeshData data)
    : name_(std::move(name)), data_(std::move(data)), id_(gNextMeshId.fetch_add(1)) {}

void MeshAsset::Replace(MeshData data) {
    data_ = std::move(data);
    ++version_;
}

void FieldCodec<MeshHandle>::Read(const Json& j, MeshHandle& v, LoadContext&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw FieldError(Expected());
    MeshHandle found = MeshLibrary::Find(j.get<std::string>());
    if (!found) throw FieldError(Expected());
    v = std::move(found);
}

// Only the name is stored, so an unnamed mesh is written as "" and comes back from Read as null.
Json FieldCodec<MeshHandle>::Write(const MeshHandle& v) {
    if (!v) return nullptr;
    return v->Name();
}

}  // namespace engine
