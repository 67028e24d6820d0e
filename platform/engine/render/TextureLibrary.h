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
//
// Surfaces are made on first use. A run that draws starts the texture loader (StartLoader):
// it makes every surface before its first draw, on a thread of its own or a texture per frame,
// and the GL backend uploads what it made a texture per frame, so a level's first frame finds
// them on the GPU. Headless runs start none and never make them.

#include <string>
#include <string_view>

#include "platform/engine/render/TextureAsset.h"
#include "platform/engine/render/texture/TextureLoader.h"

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

    /// Starts the texture loader (once; a second call keeps the first loader) and queues every
    /// surface built-in on it; lazy textures handed out from now on are queued too. Main thread.
    static TextureLoader& StartLoader(TextureLoader::Mode mode);
    /// Stops the loader (see ~TextureLoader). Main thread.
    static void StopLoader();
    /// The loader, or null when none runs. Main thread.
    static TextureLoader* Loader();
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
