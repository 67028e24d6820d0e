/*
 * Draws one shape inside the widget's laid-out rectangle, passing the painter that rectangle, the
 * settings of the chosen shape and the widget's colour. The painter must already have begun this
 * widget, since placement, clip and alpha come from there.
 */
#include "platform/engine/ui/Sprite.h"

#include <algorithm>

#include "platform/engine/ui/UiPainter.h"

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
    t.Field("shape", &Sprite::shape)
        .Field("radius", &Sprite::radius)
        .Field("thickness", &Sprite::thickness)
        .Field("arcDegrees", &Sprite::arcDegrees)
        .Field("icon", &Sprite::icon);
}

void Sprite::Draw(UiPainter& painter) {
    const Rect& r = Layout().rect;
    switch (shape) {
        case SpriteShape::Rect:
            painter.Box(r, 0, color);
            return;
        case SpriteShape::RoundedRect:
            painter.Box(r, radius, color);
            return;
        case SpriteShape::Circle:
            painter.Circle(r, color);
            return;
        case SpriteShape::Ring: {
            // The painter takes a ring by centre and radius, so the fit is worked out here: a 200
            // by 80 rectangle gives an outer radius of 40.
            const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            painter.Ring(centre, 0.5f * std::min(r.width, r.height), thickness, arcDegrees, color);
            return;
        }
        case SpriteShape::Icon:
            painter.Icon(r, icon, color);
            return;
    }
}

}  // namespace engine
