#pragma once
// Sprite: a shape drawn by code in the widget's colour: a rectangle, a rounded rectangle, a
// circle, a ring (or an arc of one: a spinner), or one of the vector icons. Shapes are drawn
// from distance functions, so their edges stay smooth at any size, turn and scale.

#include "platform/engine/ui/IconShape.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

enum class SpriteShape {
    Rect,         ///< fills the rectangle
    RoundedRect,  ///< corners rounded by `radius`
    Circle,       ///< the largest circle centred in the rectangle
    Ring,         ///< the largest ring centred in the rectangle, `thickness` wide
    Icon,         ///< `icon` in the largest square centred in the rectangle
};

class Sprite : public Widget {
    ENGINE_COMPONENT(Sprite, Widget)
public:
    static void Reflect(TypeBuilder<Sprite>& t);

    SpriteShape shape = SpriteShape::Rect;
    /// Corner radius of a rounded rectangle, virtual pixels.
    float radius = 12;
    /// Width of a ring, virtual pixels.
    float thickness = 8;
    /// How much of the ring is drawn, degrees (360: all of it); the gap is centred below the
    /// centre before the widget turns.
    float arcDegrees = 360;
    IconShape icon = IconShape::Play;

    void Draw(UiPainter& painter) override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SpriteShape, {engine::SpriteShape::Rect, "Rect"},
                  {engine::SpriteShape::RoundedRect, "RoundedRect"},
                  {engine::SpriteShape::Circle, "Circle"}, {engine::SpriteShape::Ring, "Ring"},
                  {engine::SpriteShape::Icon, "Icon"});
