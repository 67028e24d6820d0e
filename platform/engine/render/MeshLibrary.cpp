/*
 * Turns a mesh name into a shared asset, building it at the first lookup and keeping it in one
 * locked table. Find tries the table, then a recipe of that exact name, then the built-in shapes,
 * and last a chunk name such as "Pot.3"; whatever gets made goes into the table, so later lookups
 * return the same asset. Register checks a mesh and overwrites its entry, while RegisterRecipe
 * only stores the function. Failures are not remembered: a name that found nothing is tried afresh
 * next time.
 */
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

struct Recipe {
    MeshRecipe make;
    int chunks = 0;
};

// One mutex guards both maps. Recipes are kept apart from the meshes they make, so clearing the
// meshes loses no recipe.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, MeshHandle> meshes;
    std::unordered_map<std::string, Recipe> recipes;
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
        // For an empty part strtof leaves end at the start, which is also its end, so emptiness
        // needs its own test. "4x" stops short of the end, and "inf" parses but is not finite.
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

// A missing seed is 1 and a fraction is cut off (7.9 gives 7). Negatives become 0 first, because
// converting a negative float to unsigned is undefined.
uint32_t SeedArg(const std::vector<float>& args, size_t i) {
    return static_cast<uint32_t>(std::max(0.0f, Arg(args, i, 1)));
}

MeshData BuildBuiltin(std::string_view name) {
    const size_t colon = name.find(':');
    const std::string_view base = name.substr(0, colon);
    // "Box:" is turned away because its colon comes last (3 + 1 equals the size 4). Without a
    // colon, npos + 1 wraps to 0, so only the empty name stops here.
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
    return {};
}

constexpr uint32_t kChunkSeed = 7;

/// The mesh of a recipe, or nothing (with an error line) when the recipe makes an invalid one.
std::optional<MeshData> Make(const std::string& name, const Recipe& recipe) {
    MeshData data = recipe.make();
    const std::string problem = data.FirstProblem();
    if (problem.empty() && !data.Empty()) return data;
    ErrorLog::Write(fmt::format("MeshLibrary: the recipe of \"{}\" made no usable mesh: {}", name,
                                problem.empty() ? "it has no triangles" : problem));
    return std::nullopt;
}

/// Cuts the set `name` belongs to ("Pot.3" → the recipe "Pot") into `r`, every piece under its
/// name. False when `name` names no chunk. Called with the registry locked.
bool BuildChunkSet(std::string_view name, Registry& r) {
    // The last dot splits the name, so a recipe's own name may contain dots: "A.b.2" is piece 2 of
    // "A.b".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
    const std::string base(name.substr(0, dot));
    const auto recipe = r.recipes.find(base);
    if (recipe == r.recipes.end()) return false;
    const std::string indexText(name.substr(dot + 1));
    char* end = nullptr;
    const long index = std::strtol(indexText.c_str(), &end, 10);
    const int count = recipe->second.chunks;
    if (end != indexText.c_str() + indexText.size() || index < 0 || index >= count) return false;
    // The recipe runs again here even if the whole mesh is already in the table, so the pieces
    // come from the recipe and not from a mesh registered over it.
    std::optional<MeshData> whole = Make(base, recipe->second);
    if (!whole) return false;
    std::vector<MeshData> pieces = CutIntoChunks(*whole, count, kChunkSeed);
    if (pieces.empty()) return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string pieceName = fmt::format("{}.{}", base, i);
        // emplace keeps an entry that is already there, so a mesh registered under a piece's name
        // is not overwritten.
        r.meshes.emplace(pieceName, std::make_shared<MeshAsset>(pieceName, std::move(pieces[i])));
    }
    // Parsing the index is not enough: "Pot.03" reads as 3, but the piece is stored as "Pot.3".
    // Find relies on true meaning that the exact name is in the table.
    return r.meshes.count(std::string(name)) > 0;
}

/// The mesh of the recipe called `name`, made now; null when there is none. Called with the
/// registry locked.
MeshHandle BuildFromRecipe(const std::string& name, Registry& r) {
    const auto recipe = r.recipes.find(name);
    if (recipe == r.recipes.end()) return nullptr;
    std::optional<MeshData> data = Make(name, recipe->second);
    if (!data) return nullptr;
    auto mesh = std::make_shared<MeshAsset>(name, std::move(*data));
    r.meshes.emplace(name, mesh);
    return mesh;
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
    // Checking and building happen before the lock, which covers only the table write. A refused
    // mesh leaves an earlier entry untouched.
    std::lock_guard lock(r.mutex);
    r.meshes[name] = mesh;
    return mesh;
}

void MeshLibrary::RegisterRecipe(const std::string& name, MeshRecipe recipe, int chunks) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // A mesh already in the table under this name still wins in Find; the new recipe takes effect
    // once that entry is cleared.
    r.recipes[name] = Recipe{std::move(recipe), std::max(0, chunks)};
}

MeshHandle MeshLibrary::Find(std::string_view name) {
    Registry& r = TheRegistry();
    // Held through the build, so two threads asking for one new name share a single asset instead
    // of each making their own.
    std::lock_guard lock(r.mutex);
    auto it = r.meshes.find(std::string(name));
    if (it != r.meshes.end()) return it->second;
    if (MeshHandle made = BuildFromRecipe(std::string(name), r)) return made;
    MeshData builtin = BuildBuiltin(name);
    // An empty mesh is how BuildBuiltin says that the name, or its arguments, match no built-in.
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
    // Assets still held elsewhere live on through their shared handles.
    r.meshes.clear();
}

}  // namespace engine
