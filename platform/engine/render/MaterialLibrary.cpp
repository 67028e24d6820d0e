/*
 * Keeps one process-wide table of shared materials by name, with a mutex around each access.
 * "Default" is created on first request unless one was registered.
 */
#include "platform/engine/render/MaterialLibrary.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, MaterialHandle> materials;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

MaterialHandle MaterialLibrary::Register(const std::string& name, const Material& material) {
    auto m = std::make_shared<Material>(material);
    m->name = name;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces the entry, while existing handles keep the old material.
    r.materials[name] = m;
    return m;
}

MaterialHandle MaterialLibrary::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.materials.find(std::string(name));
    if (it != r.materials.end()) return it->second;
    if (name != "Default") return nullptr;
    auto m = std::make_shared<Material>();
    m->name = "Default";
    r.materials.emplace("Default", m);
    return m;
}

MaterialHandle MaterialLibrary::Default() {
    return Find("Default");
}

void MaterialLibrary::ClearRegistered() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Drops the table's references only; materials still held elsewhere live on, and the next
    // request for "Default" makes a new one.
    r.materials.clear();
}

}  // namespace engine
