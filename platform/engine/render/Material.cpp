/*
 * Converts material handles to and from JSON and sets a material's texture by name. Reading null
 * gives the library's default, a string shares the registered material of that name, and an object
 * builds a new unnamed one. Writing mirrors this: a name if there is one, otherwise the fields in
 * full.
 */
#include "platform/engine/render/Material.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/MaterialLibrary.h"
#include "platform/engine/render/TextureLibrary.h"

namespace engine {
namespace {

/// Reads one key of an inline material with its own codec, naming the key when it fails.
template <typename T>
void ReadKey(const Json& object, const char* key, T& out, LoadContext& ctx) {
    // A missing key keeps the value `out` already has, here the default of a fresh Material.
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        FieldCodec<T>::Read(*it, out, ctx);
    } catch (const FieldError&) {
        // Replaces the nested codec's error, which does not know the key it was reading for.
        throw FieldError(
            fmt::format("material key \"{}\" to be {}", key, FieldCodec<T>::Expected()));
    }
}

// Must match the ReadKey calls below: a key missing here is rejected as unknown, and one listed
// but not read would be ignored silently.
constexpr const char* kKeys[] = {"color", "texture", "textureOffset", "textureScale", "emission",
                                 "blend", "unlit",   "specular",      "shininess"};

}  // namespace

bool Material::SetTexture(std::string_view textureName) {
    TextureHandle found = TextureLibrary::Find(textureName);
    if (!found) {
        ErrorLog::Write(fmt::format("Material: no texture called \"{}\"", textureName));
        return false;
    }
    texture = std::move(found);
    return true;
}

void FieldCodec<MaterialHandle>::Read(const Json& j, MaterialHandle& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = MaterialLibrary::Default();
        return;
    }
    if (j.is_string()) {
        MaterialHandle found = MaterialLibrary::Find(j.get<std::string>());
        if (!found)
            throw FieldError("the name of a registered material (\"Default\" or the game's)");
        v = std::move(found);
        return;
    }
    if (!j.is_object()) throw FieldError(Expected());
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
            throw FieldError(fmt::format(
                "a material key (\"{}\" is not one of color, texture, textureOffset, textureScale, "
                "emission, blend, unlit, specular, shininess)",
                it.key()));
        }
    }
    // Filled completely before `v` is assigned, so a bad key leaves the caller's handle as it was.
    auto m = std::make_shared<Material>();
    ReadKey(j, "color", m->color, ctx);
    ReadKey(j, "texture", m->texture, ctx);
    ReadKey(j, "textureOffset", m->textureOffset, ctx);
    ReadKey(j, "textureScale", m->textureScale, ctx);
    ReadKey(j, "emission", m->emission, ctx);
    ReadKey(j, "blend", m->blend, ctx);
    ReadKey(j, "unlit", m->unlit, ctx);
    ReadKey(j, "specular", m->specular, ctx);
    ReadKey(j, "shininess", m->shininess, ctx);
    v = std::move(m);
}

Json FieldCodec<MaterialHandle>::Write(const MaterialHandle& v) {
    // Null does not survive a round trip: it reads back as the default material.
    if (!v) return nullptr;
    // Only the name is saved, so the material must be registered again before this is read.
    if (!v->name.empty()) return v->name;
    Json j = Json::object();
    j["color"] = FieldCodec<Color>::Write(v->color);
    j["texture"] = FieldCodec<TextureHandle>::Write(v->texture);
    j["textureOffset"] = FieldCodec<Vec2>::Write(v->textureOffset);
    j["textureScale"] = FieldCodec<Vec2>::Write(v->textureScale);
    j["emission"] = FieldCodec<Color>::Write(v->emission);
    j["blend"] = FieldCodec<BlendMode>::Write(v->blend);
    j["unlit"] = v->unlit;
    j["specular"] = ShortestFloat(v->specular);
    j["shininess"] = ShortestFloat(v->shininess);
    return j;
}

}  // namespace engine
