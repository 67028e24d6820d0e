#pragma once
// Material: how a surface looks. A value type; renderers share one through a MaterialHandle
// (a named material of the MaterialLibrary, or one written inline in a scene file), and a
// renderer's own instance (MeshRenderer::GetMaterial) takes per-object changes.
//
// Lighting: colour × texture × vertex colour, lit by the sun (Lambert plus a little specular,
// shadowed) and the ambient light, plus emission, then fog. Unlit materials skip the lighting.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine {

/// How a surface mixes with what is behind it. Alpha and Additive surfaces draw after the
/// opaque ones, sorted back to front, without writing depth.
enum class BlendMode { Opaque, Alpha, Additive };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BlendMode, {engine::BlendMode::Opaque, "Opaque"},
                  {engine::BlendMode::Alpha, "Alpha"}, {engine::BlendMode::Additive, "Additive"});

namespace engine {

class Material {
public:
    Color color{1, 1, 1, 1};     ///< base colour, multiplies the texture; alpha used when blending
    TextureHandle texture;       ///< main texture; null samples white
    Vec2 textureOffset{0, 0};    ///< added to the scaled uv (in texture repeats); scrolls it
    Vec2 textureScale{1, 1};     ///< repeats of the main texture across the mesh's uv range
    Color emission{0, 0, 0, 1};  ///< added after lighting (rgb, 0..1); glows in shadow and fog
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;     ///< colour × texture as is, no sun, shadow or ambient
    float specular = 0.1f;  ///< strength of the sun's highlight, 0..1
    float shininess = 32;   ///< highlight exponent; higher is tighter

    /// The library name of a shared material; empty for inline materials and instances.
    std::string name;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }
    /// Sets the main texture by library name; an unknown name is an error line naming it, and
    /// the texture stays as it was.
    bool SetTexture(std::string_view textureName);
};

using MaterialHandle = std::shared_ptr<Material>;

/// Scene files give a material by library name ("Default", or one the game registered), or
/// inline as an object with any of the keys color, texture, textureOffset, textureScale,
/// emission, blend, unlit, specular, shininess.
template <>
struct FieldCodec<MaterialHandle> {
    static const char* Expected() {
        return "a material name, or an object with color, texture, textureOffset, textureScale, "
               "emission, blend, unlit, specular, shininess";
    }
    static void Read(const Json& j, MaterialHandle& v, LoadContext& ctx);
    static Json Write(const MaterialHandle& v);
};

}  // namespace engine
