/*
 * Places an image on the screen, looks up its texture by name, and keeps it among the registry's
 * screen items while it is active.
 */
#include "platform/engine/render/ScreenImage.h"

#include <fmt/format.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/TextureLibrary.h"

namespace engine {

void ScreenImage::Reflect(TypeBuilder<ScreenImage>& t) {
    t.Field("texture", &ScreenImage::texture)
        .Field("color", &ScreenImage::color)
        .Field("pixelInset", &ScreenImage::pixelInset)
        .Field("order", &ScreenImage::order);
}

Rect ScreenImage::PixelRect(const Vec2& screenSize) const {
    const Vec3 place = GetTransform().LocalPosition();
    // Only the position scales with the screen; the size stays in pixels. At (0.5, 0.5) on 1280 ×
    // 720, an inset of (−20, −20, 40, 40) gives (620, 340, 40, 40).
    return {place.x * screenSize.x + pixelInset.x, place.y * screenSize.y + pixelInset.y,
            pixelInset.width, pixelInset.height};
}

bool ScreenImage::SetTexture(std::string_view textureName) {
    TextureHandle found = TextureLibrary::Find(textureName);
    if (!found) {
        ErrorLog::Write(
            fmt::format("{}: ScreenImage: no texture called \"{}\"", Path(), textureName));
        return false;
    }
    // Assigned only after a successful lookup, so a failed one leaves the current texture in
    // place.
    texture = std::move(found);
    return true;
}

void ScreenImage::OnActivate() {
    RenderSystem::Get().Registry().AddScreenItem(*this);
}

void ScreenImage::OnDeactivate() {
    RenderSystem::Get().Registry().RemoveScreenItem(*this);
}

}  // namespace engine
