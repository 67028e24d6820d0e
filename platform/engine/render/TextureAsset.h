#pragma once
// TextureAsset: a named RGBA8 texture with how it is sampled. Backends upload it on first use.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/render/texture/TextureData.h"

namespace engine {

/// What happens outside 0..1: Repeat for surfaces (tiling, scrolling), Clamp for screen images.
enum class TextureWrap { Repeat, Clamp };

struct TextureSampling {
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;  ///< trilinear filtering with mipmaps; off: bilinear
};

class TextureAsset : public std::enable_shared_from_this<TextureAsset> {
public:
    /// An asset of `data` (non-empty). `name` may be empty for a texture made in code.
    TextureAsset(std::string name, TextureData data, TextureSampling sampling = {});

    const std::string& Name() const { return name_; }
    const TextureData& Data() const { return data_; }
    const TextureSampling& Sampling() const { return sampling_; }
    int Width() const { return data_.width; }
    int Height() const { return data_.height; }
    /// Unique for the process, never reused.
    uint64_t Id() const { return id_; }

private:
    std::string name_;
    TextureData data_;
    TextureSampling sampling_;
    uint64_t id_;
};

using TextureHandle = std::shared_ptr<const TextureAsset>;

/// Scene files name a texture: a built-in (see TextureLibrary.h) or one the game registered;
/// null or "" leaves it empty.
template <>
struct FieldCodec<TextureHandle> {
    static const char* Expected() {
        return "the name of a texture (White, CrosshairRing, Dot, HitMarker, SoftParticle, "
               "Checker, Noise, Wood, Grass, Stone, Cloth, or one the game registered)";
    }
    static void Read(const Json& j, TextureHandle& v, LoadContext&);
    static Json Write(const TextureHandle& v);
};

}  // namespace engine
