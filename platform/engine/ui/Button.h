#pragma once
// Button: a widget that is clicked by a press and a release on it.
//
// A click needs the press and the release on the same button, with the button enabled at
// both: a press that slides off and is released elsewhere clicks nothing (sliding back on and
// releasing there does click). A disabled button draws with the disabled look (its children
// too) and takes no input at all: a pointer on it goes to whatever lies below, or to the game.
//
// A click plays the `clickSound` clip (through the audio system, when one runs), then calls
// the authored `onClick` list in order, then the handlers added by code, each inside the
// engine's guard (one failing handler is one error line; the others still run). Clicks happen
// at step 2 of the frame.
//
// The button draws its background: a box with `radius` corners in its colour, darker while
// pressed. A transparent colour draws none (a button made of its children).

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/ClickEntry.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
    ENGINE_COMPONENT(Button, Widget)
public:
    static void Reflect(TypeBuilder<Button>& t);

    bool isEnabled = true;
    /// Called in order on each click.
    std::vector<ClickEntry> onClick;
    /// Corner radius of the background, virtual pixels.
    float radius = 14;
    /// Clip played on each click; empty: none.
    std::string clickSound = "ui_click";

    /// Appends a handler, called after the authored list on each click.
    void AddClickHandler(std::function<void()> handler);
    /// Removes the handlers added by code (the authored list stays).
    void ClearClickHandlers() { handlers_.clear(); }
    /// Clicks the button as a press and release would (nothing while it is disabled or not
    /// live).
    void Click();
    /// Held down by a pointer that is on it now.
    bool IsPressed() const { return pressed_ && over_; }

    bool TakesPointer() const override { return isEnabled || blocksPointer; }
    bool ShowsDisabled() const override { return !isEnabled; }
    void Draw(UiPainter& painter) override;
    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerDrag(const PointerInfo& pointer) override;
    void OnPointerUp(const PointerInfo& pointer, bool over) override;
    void OnPointerCancel() override;
    void OnDeactivate() override;

private:
    std::vector<std::function<void()>> handlers_;
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace engine
