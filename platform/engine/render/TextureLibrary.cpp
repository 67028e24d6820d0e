/*
 * Keeps one process-wide map from names to textures, with the optional loader beside it, both
 * behind one mutex. Find answers from the map first and otherwise makes a built-in, stores it and
 * queues it on the loader if there is one. The mutex is not recursive, so code that holds it must
 * not call back into the library.
 */
#include "platform/engine/render/TextureLibrary.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/texture/ProceduralTextures.h"

namespace engine {
namespace {

constexpr int kScreenImageSize = 64;  ///< pixels, for the screen-image built-ins

// StartLoader looks these up in advance. Each name needs its branch in MakeBuiltin, or Find
// returns null and nothing is queued.
constexpr const char* kSurfaces[] = {"Checker", "Noise", "Wood", "Grass", "Stone", "Cloth"};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, TextureHandle> textures;
    std::unique_ptr<TextureLoader> loader;
};

Registry& TheRegistry() {
    // Built on the first call, which the language makes thread-safe, so static initialisers
    // elsewhere may use it too.
    static Registry registry;
    return registry;
}

TextureHandle MakeBuiltin(std::string_view name) {
    const TextureSampling screen{TextureWrap::Clamp, false};
    const TextureSampling surface{TextureWrap::Repeat, true};
    auto make = [&](TextureData data, TextureSampling sampling) {
        return std::make_shared<const TextureAsset>(std::string(name), std::move(data), sampling);
    };
    // White takes the surface sampling, repeating and with mipmaps, unlike the other built-ins
    // whose pixels are made here.
    if (name == "White") return make(BuiltinTextures::White(), surface);
    if (name == "CrosshairRing")
        return make(BuiltinTextures::CrosshairRing(kScreenImageSize), screen);
    if (name == "Dot") return make(BuiltinTextures::Dot(kScreenImageSize), screen);
    if (name == "HitMarker") return make(BuiltinTextures::HitMarker(kScreenImageSize), screen);
    if (name == "SoftParticle")
        return make(BuiltinTextures::SoftParticle(kScreenImageSize), screen);
    // The surface textures take milliseconds each: made when first drawn.
    auto lazy = [&](std::function<TextureData()> generate) {
        return std::make_shared<const TextureAsset>(std::string(name), std::move(generate),
                                                    surface);
    };
    if (name == "Checker") return lazy([] { return ProceduralTextures::Checker({}); });
    if (name == "Noise") return lazy([] { return ProceduralTextures::Noise({}); });
    if (name == "Wood") return lazy([] { return ProceduralTextures::Wood({}); });
    if (name == "Grass") return lazy([] { return ProceduralTextures::Grass({}); });
    if (name == "Stone") return lazy([] { return ProceduralTextures::Stone({}); });
    if (name == "Cloth") return lazy([] { return ProceduralTextures::Cloth({}); });
    return nullptr;
}

}  // namespace

TextureHandle TextureLibrary::Register(const std::string& name, TextureData data,
                                       TextureSampling sampling) {
    // Checked here because TextureAsset only asserts it, which does nothing in a build with
    // NDEBUG. A 64 × 64 texture needs 16384 bytes.
    if (data.Empty() || data.rgba.size() != static_cast<size_t>(data.width) * data.height * 4) {
        ErrorLog::Write(fmt::format(
            "TextureLibrary: texture \"{}\" refused: it needs width × height RGBA8 pixels", name));
        return nullptr;
    }
    auto texture = std::make_shared<const TextureAsset>(name, std::move(data), sampling);
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Handles given out earlier keep the replaced texture alive; only later lookups see the new
    // one.
    r.textures[name] = texture;
    return texture;
}

TextureHandle TextureLibrary::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.textures.find(std::string(name));
    // The map comes first, so a texture registered under a built-in's name is found instead of the
    // built-in.
    if (it != r.textures.end()) return it->second;
    // Made under the lock, so two threads asking for the same name get the same asset. For
    // surfaces this only wraps the generator and is quick.
    TextureHandle builtin = MakeBuiltin(name);
    // A miss is not stored, so a name registered later is still found.
    if (!builtin) return nullptr;
    r.textures.emplace(std::string(name), builtin);
    if (r.loader) r.loader->Queue(builtin);
    return builtin;
}

TextureHandle TextureLibrary::White() {
    // Looked up once and held for the process: later calls take no lock, and ClearRegistered does
    // not affect this handle.
    static const TextureHandle white = Find("White");
    return white;
}

void TextureLibrary::ClearRegistered() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.textures.clear();
}

TextureLoader& TextureLibrary::StartLoader(TextureLoader::Mode mode) {
    Registry& r = TheRegistry();
    {
        // The lock must end with this block, because the Find calls below take the same mutex.
        std::lock_guard lock(r.mutex);
        // The mode of a second call is ignored.
        if (r.loader) return *r.loader;
        r.loader = std::make_unique<TextureLoader>(mode);
        // Textures found or registered before the loader existed have not been queued yet.
        for (const auto& [name, texture] : r.textures) r.loader->Queue(texture);
    }
    // Every level draws these: the loader makes them while the window opens and the menu runs.
    for (const char* surface : kSurfaces) Find(surface);
    return *r.loader;
}

void TextureLibrary::StopLoader() {
    Registry& r = TheRegistry();
    std::unique_ptr<TextureLoader> stopped;
    {
        std::lock_guard lock(r.mutex);
        // Once the pointer is moved out, Find sees no loader and queues nothing more.
        stopped = std::move(r.loader);
    }
    // Joined outside the lock: the texture it is making may look another one up.
    stopped.reset();
}

TextureLoader* TextureLibrary::Loader() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The registry keeps ownership; the pointer must not be used after StopLoader.
    return r.loader.get();
}

}  // namespace engine
