#pragma once
// TextDisplay: a number on the screen (health, hunger, thirst, ammunition), drawn through the
// ScreenText on its object (one is added when the object has none). Whoever owns the value
// writes `shownValue`; the display writes the text at its late step when the value or the label
// changed. The display's `normalColor` is the text colour its owner restores when the value is
// back in its normal range (the owner sets the ScreenText's colour; the display does not).

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/ScreenText.h"

namespace kit {

using namespace engine;

class TextDisplay : public Component {
    ENGINE_COMPONENT(TextDisplay, Component)
public:
    static void Reflect(TypeBuilder<TextDisplay>& t);

    float shownValue = 0;           ///< the value shown, written as a whole number
    Color normalColor{1, 1, 1, 1};  ///< the text colour outside warning ranges
    std::string label;              ///< written before the number ("Health: ")

    /// The ScreenText the display draws through.
    ScreenText* Text() const { return text_.Get(); }
    /// The text the display writes for its current value and label.
    std::string Formatted() const;

    void OnCreate() override;
    void OnLateFrame() override;

private:
    Ref<ScreenText> text_;
    std::string written_;
    bool wroteOnce_ = false;
};

}  // namespace kit
