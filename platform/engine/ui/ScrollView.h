#pragma once
// ScrollView: a viewport that scrolls its content vertically.
//
// The content is the `content` widget (by default the first child widget); it is placed as
// its anchors say with the view's rectangle as parent (anchor it to the top), and everything
// under the view moves up by the scroll position times how much taller the content is than
// the view. Children are drawn and hit only inside the view: a button scrolled out of sight
// takes no input.
//
// The scroll position is 0 at the top and 1 at the bottom. With a `scrollBar` slider the
// position is that slider's value as a fraction of its range: setting the slider scrolls, and
// scrolling (dragging the content, the mouse wheel) sets the slider, whose change handlers
// then run. Dragging on the view moves the content with the pointer; a press on a button
// inside turns into a drag once it moves far enough along the scroll axis.

#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

class ScrollView : public Widget {
    ENGINE_COMPONENT(ScrollView, Widget)
public:
    static void Reflect(TypeBuilder<ScrollView>& t);

    /// The scrolled widget; empty: the first child widget.
    Ref<Widget> content;
    Ref<Slider> scrollBar;

    /// 0 (top) .. 1 (bottom).
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    /// Scrolls by `distance` virtual pixels (positive: towards the bottom of the content).
    void ScrollBy(float distance);
    /// How far the content can scroll, virtual pixels (0 when it fits in the view, and before
    /// the view's first layout).
    float ScrollRange() const;

    bool TakesPointer() const override { return true; }
    bool YieldsDragToScroll() const override { return false; }
    Vec2 ChildOffset() const override;
    bool ClipsChildren() const override { return true; }
    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerDrag(const PointerInfo& pointer) override;

private:
    Widget* Content() const;

    float position_ = 0;
    float dragStartPosition_ = 0;
};

}  // namespace engine
