/*
 * Turns a text's transform and anchor into pixel positions, and keeps it among the registry's
 * screen items while it is active.
 */
#include "platform/engine/render/ScreenText.h"

#include "platform/engine/render/RenderSystem.h"

namespace engine {

void ScreenText::Reflect(TypeBuilder<ScreenText>& t) {
    t.Field("text", &ScreenText::text)
        .Field("fontSize", &ScreenText::fontSize)
        .Field("color", &ScreenText::color)
        .Field("anchor", &ScreenText::anchor)
        .Field("bold", &ScreenText::bold)
        .Field("maxWidth", &ScreenText::maxWidth)
        .Field("pixelOffset", &ScreenText::pixelOffset)
        .Field("order", &ScreenText::order);
}

Vec2 ScreenText::AnchorPoint(const Vec2& screenSize) const {
    const Vec3 place = GetTransform().LocalPosition();
    return Vec2(place.x * screenSize.x, place.y * screenSize.y) + pixelOffset;
}

Vec2 ScreenText::BoxTopLeft(const Vec2& screenSize, float width, float height) const {
    // The arithmetic relies on the enum listing three columns per row, from the upper row down.
    // MiddleRight is 5, so column is 1 and row 0.5. With the point at (1280, 360), a 100 × 40 box
    // starts at (1180, 380): y grows upwards, so the top edge is found by adding.
    const int index = static_cast<int>(anchor);
    const float column = static_cast<float>(index % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(index / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
    const Vec2 point = AnchorPoint(screenSize);
    return {point.x - column * width, point.y + row * height};
}

void ScreenText::OnActivate() {
    RenderSystem::Get().Registry().AddScreenItem(*this);
}

void ScreenText::OnDeactivate() {
    RenderSystem::Get().Registry().RemoveScreenItem(*this);
}

}  // namespace engine
