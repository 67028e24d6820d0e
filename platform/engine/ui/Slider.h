#pragma once
// Slider: a value between a minimum and a maximum, set by dragging along the widget or by code.
//
// The value is always clamped to [minValue, maxValue] (either may be the larger) and rounded
// when `wholeNumbers` is set; changing the minimum or maximum clamps it again. Every change of
// the value, from a drag or from code, calls the change handlers with the new value: the
// authored `onChange` list first (a method that takes an argument gets the value), then the
// handlers added by code. Setting the value it already has calls nothing. When a drag ends
// (the pointer goes up, or the slider goes away under it) the drag-finished handlers run once,
// after the drag's last change.
//
// A press anywhere on the slider moves the value there and starts a drag. Horizontal sliders
// grow from left to right, vertical ones from bottom to top; `inverted` turns that round (a
// scroll bar whose 0 is at the top). The slider draws a track in its colour, the filled part in
// `fillColor` and a round thumb in `thumbColor`.

#include <functional>
#include <vector>

#include "platform/engine/ui/ClickEntry.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

enum class SliderDirection { Horizontal, Vertical };

class Slider : public Widget {
    ENGINE_COMPONENT(Slider, Widget)
public:
    static void Reflect(TypeBuilder<Slider>& t);
    Slider();

    float Value() const { return value_; }
    /// Clamps (and rounds) `value`; the change handlers run when the value changes.
    void SetValue(float value);
    float MinValue() const { return min_; }
    void SetMinValue(float value);
    float MaxValue() const { return max_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the way from minValue to maxValue, 0..1 (0 for an empty
    /// range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    SliderDirection direction = SliderDirection::Horizontal;
    bool inverted = false;
    /// Whether pointers can drag it (a progress display cannot).
    bool interactable = true;
    bool showThumb = true;
    Color fillColor{0.98f, 0.74f, 0.22f, 1};
    Color thumbColor{1, 1, 1, 1};
    std::vector<ClickEntry> onChange;
    std::vector<ClickEntry> onDragFinished;

    /// Appends a handler called with the new value after each change.
    void AddChangeHandler(std::function<void(float)> handler);
    /// Appends a handler called once when a drag ends.
    void AddDragFinishedHandler(std::function<void()> handler);
    bool IsDragging() const { return dragging_; }

    /// Where on the screen (pixels, bottom-left origin) a pointer must be for the slider to take
    /// `value` (clamped to the range), from the last layout pass: the middle of the track's
    /// cross section at that point along it.
    Vec2 ScreenPointFor(float value) const;

    bool TakesPointer() const override { return interactable || blocksPointer; }
    bool YieldsDragToScroll() const override { return false; }
    void Draw(UiPainter& painter) override;
    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerDrag(const PointerInfo& pointer) override;
    void OnPointerUp(const PointerInfo& pointer, bool over) override;
    void OnPointerCancel() override;

private:
    float Constrained(float value) const;
    void Change(float value);
    void NotifyChange();
    void FinishDrag();
    void ValueFromPointer(Vec2 local);
    /// Where along the track a fraction lies, layout coordinates of the track's axis.
    float TrackPoint(float fraction) const;

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    bool dragging_ = false;
    std::vector<std::function<void(float)>> changeHandlers_;
    std::vector<std::function<void()>> finishedHandlers_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SliderDirection, {engine::SliderDirection::Horizontal, "Horizontal"},
                  {engine::SliderDirection::Vertical, "Vertical"});
