/*
 * Draws a track and, over its left part, a fill whose width is the value's share of the track;
 * SetValue keeps that value in 0..1.
 */
#include "platform/engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/UiPainter.h"

namespace engine {

void ProgressBar::Reflect(TypeBuilder<ProgressBar>& t) {
    t.Property("value", &ProgressBar::Value, &ProgressBar::SetValue)
        .Field("fillColor", &ProgressBar::fillColor)
        .Field("radius", &ProgressBar::radius)
        .Method("SetValue", &ProgressBar::SetValue);
}

ProgressBar::ProgressBar() {
    color = {0.12f, 0.13f, 0.17f, 0.85f};
    size = {400, 24};
}

void ProgressBar::SetValue(float value) {
    // NaN is tested first because clamp would let it through.
    value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void ProgressBar::Draw(UiPainter& painter) {
    const Rect& r = Layout().rect;
    painter.Box(r, radius, color);
    // A value of 0.25 on a 400-wide bar fills 100.
    if (value_ > 0) painter.Box({r.x, r.y, r.width * value_, r.height}, radius, fillColor);
}

}  // namespace engine
