#include "platform/engine/render/MeshLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/mesh/Mesh.h"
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

/// The numbers after the name in "Name:1.5:7"; nothing when one is not a number.
std::optional<std::vector<float>> Arguments(std::string_view text) {
    std::vector<float> values;
    while (!text.empty()) {
        const size_t colon = text.find(':');
        const std::string part(text.substr(0, colon));
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(v))
            return std::nullopt;
        values.push_back(v);
        text = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    }
    return values;
}

float Arg(const std::vector<float>& args, size_t i, float fallback) {
    return i < args.size() ? args[i] : fallback;
}

uint32_t SeedArg(const std::vector<float>& args, size_t i) {
    return static_cast<uint32_t>(std::max(0.0f, Arg(args, i, 1)));
}

MeshData LatheOf(std::initializer_list<glm::vec2> profile) {
    const std::vector<glm::vec2> points(profile);
    return MeshBuilder::Lathe(points, 24);
}

MeshData BuildBuiltin(std::string_view name) {
    const size_t colon = name.find(':');
    const std::string_view base = name.substr(0, colon);
    if (colon + 1 == name.size()) return {};
    const auto parsed =
        Arguments(colon == std::string_view::npos ? std::string_view{} : name.substr(colon + 1));
    if (!parsed) return {};
    const std::vector<float>& a = *parsed;
    const bool plain = a.empty();
    if (base == "Box" && plain) return MeshBuilder::Box({1, 1, 1});
    if (base == "Sphere" && plain) return MeshBuilder::Sphere(0.5f, 24, 16);
    // A coarser sphere for small parts seen from afar: segments around, rings pole to pole.
    if (base == "Sphere" && a.size() == 2)
        return MeshBuilder::Sphere(0.5f, static_cast<int>(a[0]), static_cast<int>(a[1]));
    if (base == "Capsule" && plain) return MeshBuilder::Capsule(0.5f, 2.0f, MeshAxis::Y, 16);
    if (base == "Cylinder" && plain) return MeshBuilder::Cylinder(0.5f, 2.0f, 24, true);
    if (base == "Cone" && plain) return MeshBuilder::Cone(0.5f, 1.0f, 24);
    if (base == "Plane" && plain) return MeshBuilder::Plane(10.0f, 10.0f, 10);
    // A flat ring 1 m across facing +Z, its hole the given share of that (a marker's outline).
    if (base == "Ring" && a.size() == 1) return MeshBuilder::Ring(0.5f * a[0], 0.5f, 48);
    // Props with their sizes in metres; a trailing seed varies the shape.
    if (base == "Tree" && a.size() <= 2) return MeshBuilder::Tree(Arg(a, 0, 4), SeedArg(a, 1));
    if (base == "Rock" && a.size() <= 2) return MeshBuilder::Rock(Arg(a, 0, 0.5f), SeedArg(a, 1));
    if (base == "Ground" && a.size() <= 4) {
        return MeshBuilder::GroundPatch(Arg(a, 0, 40), Arg(a, 1, 40), 48, Arg(a, 2, 0.3f),
                                        SeedArg(a, 3));
    }
    // Breakable pots and bottles, 0.4 m and 0.3 m tall, standing on the origin.
    if (base == "Pot" && plain) {
        return LatheOf({{0.0f, 0.0f},
                        {0.10f, 0.0f},
                        {0.15f, 0.08f},
                        {0.16f, 0.20f},
                        {0.10f, 0.34f},
                        {0.08f, 0.37f},
                        {0.10f, 0.40f}});
    }
    if (base == "Bottle" && plain) {
        return LatheOf({{0.0f, 0.0f},
                        {0.05f, 0.0f},
                        {0.055f, 0.17f},
                        {0.025f, 0.23f},
                        {0.018f, 0.28f},
                        {0.02f, 0.30f}});
    }
    // An apple of 8 cm across standing on the origin.
    if (base == "Apple" && plain) {
        return LatheOf({{0.0f, 0.005f},
                        {0.025f, 0.0f},
                        {0.04f, 0.025f},
                        {0.042f, 0.045f},
                        {0.03f, 0.07f},
                        {0.0f, 0.065f}});
    }
    // A balloon of 0.3 m across with its knot at the origin.
    if (base == "Balloon" && plain) {
        return LatheOf({{0.0f, 0.0f},
                        {0.02f, 0.02f},
                        {0.10f, 0.08f},
                        {0.15f, 0.20f},
                        {0.13f, 0.32f},
                        {0.07f, 0.39f},
                        {0.0f, 0.41f}});
    }
    return {};
}

/// How many chunks a breakable prop's pre-cut set has ("Pot.0" … "Pot.7"); 0 for other names.
int ChunkCount(std::string_view base) {
    if (base == "Pot") return 8;
    if (base == "Bottle" || base == "Balloon") return 6;
    if (base == "Apple") return 3;
    return 0;
}

constexpr uint32_t kChunkSeed = 7;

/// Cuts the set `name` belongs to ("Pot.3" → "Pot") into `r`, every piece under its name.
/// False when `name` names no chunk. Called with the registry locked.
bool BuildChunkSet(std::string_view name, Registry& r) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
    const std::string_view base = name.substr(0, dot);
    const std::string indexText(name.substr(dot + 1));
    char* end = nullptr;
    const long index = std::strtol(indexText.c_str(), &end, 10);
    const int count = ChunkCount(base);
    if (end != indexText.c_str() + indexText.size() || index < 0 || index >= count) return false;
    std::vector<MeshData> pieces = CutIntoChunks(BuildBuiltin(base), count, kChunkSeed);
    if (pieces.empty()) return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string pieceName = fmt::format("{}.{}", base, i);
        r.meshes.emplace(pieceName, std::make_shared<MeshAsset>(pieceName, std::move(pieces[i])));
    }
    return r.meshes.count(std::string(name)) > 0;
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
    if (builtin.Empty()) {
        if (!BuildChunkSet(name, r)) return nullptr;
        return r.meshes.at(std::string(name));
    }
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
