#pragma once
// TextureAsset: a named RGBA8 texture with how it is sampled. Backends upload it on first use.
// A procedural texture may be made lazily: its pixels are generated the first time anything
// asks for them (the texture loader, or the GL backend's upload), so headless runs never pay
// for them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    /// An asset whose pixels `make` generates on first use (once, from any thread; `make` must
    /// return non-empty pixels).
    TextureAsset(std::string name, std::function<TextureData()> make,
                 TextureSampling sampling = {});

    const std::string& Name() const { return name_; }
    /// The pixels; a lazy texture makes them here first (a call meanwhile from another thread
    /// waits for the same pixels).
    const TextureData& Data() const;
    /// With mipmaps: levels 1, 2, … of Data() (MipChain), made with the pixels; otherwise empty.
    const std::vector<TextureData>& Mips() const;
    /// Whether the pixels exist (always for a texture given its pixels). Any thread.
    bool Made() const { return made_.load(std::memory_order_acquire); }
    const TextureSampling& Sampling() const { return sampling_; }
    int Width() const { return Data().width; }
    int Height() const { return Data().height; }
    /// Unique for the process, never reused.
    uint64_t Id() const { return id_; }

private:
    static void Check(const TextureData& data);

    std::string name_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{false};
    mutable std::function<TextureData()> make_;
    mutable TextureData data_;
    mutable std::vector<TextureData> mips_;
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
