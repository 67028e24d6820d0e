#pragma once
// ProgressBar: a bar filled from the left to `value` (0..1), over a track in the widget's
// colour. It takes no input.

#include "platform/engine/ui/Widget.h"

namespace engine {

class ProgressBar : public Widget {
    ENGINE_COMPONENT(ProgressBar, Widget)
public:
    static void Reflect(TypeBuilder<ProgressBar>& t);
    ProgressBar();

    float Value() const { return value_; }
    /// Clamped to 0..1.
    void SetValue(float value);

    Color fillColor{0.98f, 0.74f, 0.22f, 1};
    /// Corner radius, virtual pixels (clamped to half the height).
    float radius = 10;

    void Draw(UiPainter& painter) override;

private:
    float value_ = 0;
};

}  // namespace engine
