#pragma once
// TextureLibrary: the textures scene files and code can name. Built-ins are made on first use:
//   screen images: "White" (plain), "CrosshairRing" (a thin ring), "Dot" (a filled disc),
//                  "HitMarker" (four diagonal strokes around an empty centre),
//                  "SoftParticle" (a round blob fading to its edge);
//   surfaces (procedural, tiling, 256 × 256, default parameters): "Checker", "Noise", "Wood",
//                  "Grass", "Stone", "Cloth".
// The screen-image built-ins are white with the shape in alpha, so an image's colour tints them;
// they clamp at their edges. The game registers its own textures by name at start-up. Safe from
// any thread.

#include <string>
#include <string_view>

#include "platform/engine/render/TextureAsset.h"

namespace engine {

class TextureLibrary {
public:
    /// Registers `data` under `name`, replacing an earlier texture of that name for later
    /// lookups. An empty texture is refused with an error line naming it, and null is returned.
    static TextureHandle Register(const std::string& name, TextureData data,
                                  TextureSampling sampling = {});
    /// The texture called `name`, or null.
    static TextureHandle Find(std::string_view name);
    /// The plain white texture (what an untextured material samples).
    static TextureHandle White();
    /// Forgets every registered texture (built-ins are made again on demand). Tests.
    static void ClearRegistered();
};

/// The screen-image built-ins, `size` pixels square: white, shape in alpha, anti-aliased.
struct BuiltinTextures {
    static TextureData White();
    static TextureData CrosshairRing(int size);
    static TextureData Dot(int size);
    static TextureData HitMarker(int size);
    static TextureData SoftParticle(int size);
};

}  // namespace engine
