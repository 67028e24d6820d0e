#include "platform/engine/render/MeshLibrary.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/mesh/MeshBuilder.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, MeshHandle> meshes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

MeshData BuildBuiltin(std::string_view name) {
    if (name == "Box") return MeshBuilder::Box({1, 1, 1});
    if (name == "Sphere") return MeshBuilder::Sphere(0.5f, 24, 16);
    if (name == "Capsule") return MeshBuilder::Capsule(0.5f, 2.0f, MeshAxis::Y, 16);
    if (name == "Cylinder") return MeshBuilder::Cylinder(0.5f, 2.0f, 24, true);
    if (name == "Cone") return MeshBuilder::Cone(0.5f, 1.0f, 24);
    if (name == "Plane") return MeshBuilder::Plane(10.0f, 10.0f, 10);
    return {};
}

}  // namespace

MeshHandle MeshLibrary::Register(const std::string& name, MeshData data) {
    const std::string problem = data.FirstProblem();
    if (!problem.empty() || data.Empty()) {
        ErrorLog::Write(fmt::format("MeshLibrary: mesh \"{}\" refused: {}", name,
                                    problem.empty() ? "it has no triangles" : problem));
        return nullptr;
    }
    auto mesh = std::make_shared<MeshAsset>(name, std::move(data));
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.meshes[name] = mesh;
    return mesh;
}

MeshHandle MeshLibrary::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.meshes.find(std::string(name));
    if (it != r.meshes.end()) return it->second;
    MeshData builtin = BuildBuiltin(name);
    if (builtin.Empty()) return nullptr;
    auto mesh = std::make_shared<MeshAsset>(std::string(name), std::move(builtin));
    r.meshes.emplace(std::string(name), mesh);
    return mesh;
}

void MeshLibrary::ClearRegistered() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.meshes.clear();
}

}  // namespace engine
