#pragma once
// ScreenImage: a textured, tinted rectangle on the screen (crosshair, hit marker, icons). Its
// transform's local x and y place it as fractions of the screen, (0, 0) bottom-left and
// (1, 1) top-right; the pixel inset then offsets and sizes it in pixels:
//   rect = (x · screenWidth + inset.x, y · screenHeight + inset.y, inset.width, inset.height)
// So an inset of (−20, −20, 40, 40) at (0.5, 0.5) is a 40-pixel square centred on the screen.

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Rect.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine {

class ScreenImage : public Component {
    ENGINE_COMPONENT(ScreenImage, Component)
public:
    static void Reflect(TypeBuilder<ScreenImage>& t);

    TextureHandle texture;    ///< null: plain white
    Color color{1, 1, 1, 1};  ///< tints the texture; alpha fades it
    Rect pixelInset;          ///< pixels (see the top of this file)
    int order = 0;            ///< screen items draw by increasing order, later ones on top

    /// Where it is drawn on a screen of `screenSize` pixels.
    Rect PixelRect(const Vec2& screenSize) const;
    /// Sets the texture by library name; an unknown name is an error line and changes nothing.
    bool SetTexture(std::string_view textureName);

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
